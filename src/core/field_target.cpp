#include "core/field_target.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 5> names{
    "Score",
    "Jelly",
    "Block",
    "Color",
    "SugarDrop",
};

}  // namespace

std::string_view FieldTargetName(FieldTarget value) {
    const auto i = static_cast<int>(value);
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(i)];
}

std::optional<FieldTarget> FieldTargetFromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<FieldTarget>(i);
    }
    return std::nullopt;
}
