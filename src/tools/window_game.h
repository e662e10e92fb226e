#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/advert_settings.h"
#include "host/settings_store.h"

// Every value of the settings store, by key.
using SettingsValues = std::map<std::string, host::SettingsStore::Value, std::less<>>;

// The options shared by the commands that draw the game (play and shot).
struct WindowGameOptions {
    std::optional<int> levelNumber;                 // --level-number N: start that level at once
    std::filesystem::path assets;                   // --assets DIR, else the data folder found
    std::optional<std::filesystem::path> dataDir;   // --data-dir DIR
    int width = 0, height = 0;                      // --size WxH (0: the command's default)
    int frames = 120;                               // --frames K (shot)
    std::optional<std::filesystem::path> out;       // --out FILE.png (shot)
    std::string page;                               // --page NAME (shot): the page to show
    std::string language;                           // --language en|ru (shot)
    std::uint64_t seed = 1;                         // --seed S
    bool seedGiven = false;                         // --seed was on the command line
    bool help = false;
    AdvertOptions adverts;                          // --ad-a MODE, --ad-b MODE, ... (play)
    std::vector<std::string> advertArgs;            // those options as given, for a recording
    std::optional<std::filesystem::path> record;    // --record FILE (play)
    // The settings to start from, in memory (a replay gives the recorded ones); none: the
    // data folder's, or empty ones in memory.
    std::optional<SettingsValues> startSettings;
    // The adverts a player gets even without a data folder (a replay of a window's play).
    bool playerAdverts = false;
};

// Parses the arguments of `command` ("play" or "shot") and finds the data folder; false with a
// one-line error.
bool ParseWindowGameOptions(std::string_view command, std::span<const std::string> args, WindowGameOptions& options,
                            std::string& error);

// Where a player's settings live when no --data-dir is given: the user's data folder, never
// beside the program; empty when the system has none.
std::filesystem::path DefaultDataDir();

// Builds the game in the open window: a fresh world (seeded), the settings of the data folder
// (or memory for none), the looks, the game screen with the backdrop, its first frame on the
// default page, or the level of --level-number started straight on the board. False with a
// reason. `opened`, when given, receives the settings as they were before the game first read
// them.
bool StartWindowGame(const WindowGameOptions& options, bool persistentSettings, std::string& error,
                     SettingsValues* opened = nullptr);
