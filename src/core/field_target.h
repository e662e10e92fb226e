#pragma once

#include <optional>
#include <string_view>

// What a level asks of the player.
enum class FieldTarget : int {
    Score = 0,  // reach firstStarScore
    Jelly = 1,  // clear all jelly
    Block = 2,  // break all blocks
    Color = 3,  // destroy the counts of countOfEachTargetCount
    SugarDrop = 4,  // bring all sugar drops to an exit
};

// The name of a value as level files write it ("Score"); "" for a value outside the enumeration.
std::string_view FieldTargetName(FieldTarget value);
// The value of a name as level files write it; none for an unknown name (names are case-sensitive).
std::optional<FieldTarget> FieldTargetFromName(std::string_view name);
