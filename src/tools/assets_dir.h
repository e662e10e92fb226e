#pragma once

#include <filesystem>

// The game's data folder when no --assets is given: the data/ of the source tree.
std::filesystem::path DefaultAssetsDir();
