/*
 * Converts power-ups to and from their names through one table, kept in enumeration order from 0
 * to 2.
 */
#include "core/powerup.h"

#include <array>

#include "core/enum_names.h"

namespace {

constexpr std::array<std::string_view, 3> names{
    "SimpleBomb",
    "CrossBomb",
    "ColorBomb",
};

}  // namespace

std::string_view PowerupName(Powerup value) { return EnumNames::Of(names, value); }

std::optional<Powerup> PowerupFromName(std::string_view name) { return EnumNames::Find<Powerup>(names, name); }
