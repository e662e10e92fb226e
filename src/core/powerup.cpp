#include "core/powerup.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> names{
    "SimpleBomb",
    "CrossBomb",
    "ColorBomb",
};

}  // namespace

std::string_view PowerupName(Powerup value) {
    const auto i = static_cast<int>(value);
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(i)];
}

std::optional<Powerup> PowerupFromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<Powerup>(i);
    }
    return std::nullopt;
}
