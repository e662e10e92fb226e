#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "ads/advert_settings.h"

// What `chipfall run` was asked to do.
struct RunOptions {
    std::optional<std::filesystem::path> levelFile;  // --level FILE
    std::optional<int> levelNumber;                  // --level-number N
    // --edit FILE, --new WxH: the run drives the level editor on that level.
    std::optional<std::filesystem::path> editFile;
    std::optional<std::string> editNew;
    std::uint64_t seed = 0;                          // --seed S
    std::filesystem::path script;                    // --script FILE
    // --replay FILE: a play recorded by `chipfall play --record`, played back instead of a script.
    std::optional<std::filesystem::path> replay;
    // --data-dir DIR: settings live in DIR/settings.json and are saved when the run ends.
    // Without it the settings are kept in memory only, so a run never touches a player's saves.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assets;                    // --assets DIR, else the data folder found
    double step = 1.0 / 60.0;                        // --step S: seconds per frame
    double limit = 600;                              // --limit S: longest wait, simulated seconds
    // --ad-a, --ad-b, ...: the advert networks; both empty unless given here or in the settings.
    AdvertOptions adverts;
};

struct RunOptionsResult {
    RunOptions options;
    std::string error;  // the one line to print; empty when the arguments are good
    bool help = false;  // --help was asked for
};

// Parses the arguments after `run`.
RunOptionsResult ParseRunOptions(std::span<const std::string> args);
