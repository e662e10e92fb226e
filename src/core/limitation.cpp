#include "core/limitation.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 2> names{
    "Moves",
    "Time",
};

}  // namespace

std::string_view LimitationName(Limitation value) {
    const auto i = static_cast<int>(value);
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(i)];
}

std::optional<Limitation> LimitationFromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<Limitation>(i);
    }
    return std::nullopt;
}
