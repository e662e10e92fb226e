#pragma once

#include <optional>
#include <string_view>

// What runs out on a level: moves or seconds.
enum class Limitation : int {
    Moves = 0,
    Time = 1,
};

// The name of a value as level files write it ("Moves"); "" for a value outside the enumeration.
std::string_view LimitationName(Limitation value);
// The value of a name as level files write it; none for an unknown name (names are case-sensitive).
std::optional<Limitation> LimitationFromName(std::string_view name);
