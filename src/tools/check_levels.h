#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/level_fault.h"

// What checking a folder of level files found.
struct LevelFolderReport {
    int levelFiles = 0;  // files named NNN.json that were read
    std::vector<LevelFault> faults;
    std::vector<LevelFault> warnings;  // values the game ignores
};

// Validates every level file of `dir`: each file's content, names that are not NNN.json, and gaps
// in the numbering from 001. Markdown pages, PNG pictures and a "pictures" folder are the
// designers' notes and pass. An unreadable folder is a single fault.
LevelFolderReport CheckLevelFolder(const std::filesystem::path& dir);

// `chipfall check-levels [DIR] [--strict] [--assets DIR] [--data-dir DIR]`: faults and warnings
// one per line on `err`, a summary on `out`; 0 without faults, 1 with --strict and a warning,
// 2 on any fault or bad argument.
int CheckLevels(std::span<const std::string> args, std::ostream& out, std::ostream& err);
