#pragma once

#include <filesystem>

// The game's levels from its level files: fills LevelDirectory with the numbers of the files
// levels/NNN.json of `assets` (read once, here) and an opener that loads a level's file when
// it is opened, makes it current with its number set and starts it as the level popup's play
// button does (StartCurrentLevel). A file that cannot be loaded opens nothing and is logged.
void InstallLevelFiles(const std::filesystem::path& assets);

// The level file of number `level` in `assets`: levels/001.json for 1.
std::filesystem::path LevelFilePath(const std::filesystem::path& assets, int level);
