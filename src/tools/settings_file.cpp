/*
 * Fixes the settings file's name within a data folder.
 */
#include "tools/settings_file.h"

std::filesystem::path SettingsFilePath(const std::filesystem::path& dataDir) { return dataDir / "settings.json"; }
