#pragma once

#include <filesystem>

// The settings file of a data folder: every program that takes --data-dir keeps the player's
// settings and progress there.
std::filesystem::path SettingsFilePath(const std::filesystem::path& dataDir);
