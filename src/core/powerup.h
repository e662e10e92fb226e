#pragma once

#include <optional>
#include <string_view>

// The kinds of power-up. Level grids use their own codes (1 cross, 2 area, 3 colour).
enum class Powerup : int {
    SimpleBomb = 0,  // area bomb
    CrossBomb = 1,
    ColorBomb = 2,
};

// The name of a value ("SimpleBomb"); "" for a value outside the enumeration.
std::string_view PowerupName(Powerup value);
// The value of a name; none for an unknown name (names are case-sensitive).
std::optional<Powerup> PowerupFromName(std::string_view name);
