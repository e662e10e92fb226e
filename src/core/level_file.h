#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/level_fault.h"
#include "core/level_profile.h"

// Level files: data/levels/NNN.json, one level each. Every LevelProfile field goes under its
// own name, enumerations by name; per-cell grids go under "cells", each an array of `height`
// strings (top row first) of `width` space-separated codes. A field left out keeps the
// new-profile default. Besides the profile's fields a file may carry "title" (one string, or
// {"en": ..., "ru": ...}), "name" and "comment" (strings); any other field is refused as a typo.
//
// The game's loader and `chipfall check-levels` share this validator: a file with any fault is
// refused as a whole, nothing is guessed or repaired. Values the game never reads (a wall past
// the board's edge or beside a hole, a teleport into its own cell, level 0, star scores out of
// order) are warnings: the level loads without them.

// Jelly levels that the jelly template has sprites for; a cell's jelly may not exceed it.
inline constexpr int maxJellyLevel = 3;

struct LevelFileResult {
    // Set only when the file has no fault.
    std::shared_ptr<LevelProfile> profile;
    std::vector<LevelFault> faults;
    // Stray values, left out of the profile; they do not stop the level from loading.
    std::vector<LevelFault> warnings;

    bool Ok() const { return profile != nullptr && faults.empty(); }
};

// Reads and validates one level file. `level` is taken from the file name (NNN.json) unless
// the file sets it; a file that sets another number than its name is refused.
LevelFileResult LoadLevelFile(const std::filesystem::path& path);

// Parses and validates the text of a level file; `file` names it in faults.
LevelFileResult ParseLevelText(std::string_view text, const std::string& file);

// Validates parsed JSON; `file` names it in faults and gives the level number by its name.
LevelFileResult ValidateLevel(const nlohmann::json& root, const std::string& file);

// The level number of a file name of the form NNN.json (three digits, 001 and up).
std::optional<int> LevelNumberFromFileName(std::string_view name);

// The file name of a level number: 7 is "007.json".
std::string LevelFileName(int number);
