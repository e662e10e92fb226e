#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a simulated player picks its next swap among the possible moves.
enum class SimBotKind {
    Random,  // any possible move, each as likely
    Greedy,  // the move with the highest potential; ties broken by the game's random numbers
};

// The bot's name as the command line writes it.
std::string_view SimBotName(SimBotKind kind);

// What `chipfall sim` was asked to do.
struct SimOptions {
    int firstLevel = 0;                 // --levels A or A-B
    int lastLevel = 0;
    int plays = 0;                      // --plays N, per level
    SimBotKind bot = SimBotKind::Greedy;  // --bot random|greedy
    std::uint64_t seed = 0;             // --seed S
    int jobs = 1;                       // --jobs J: worker processes at a time
    bool json = false;                  // --json: the report as one JSON object
    double limit = 600;                 // --limit S: simulated seconds a play may last
    // --data-dir DIR is accepted like every command takes it; a simulation keeps its settings
    // in memory and never reads or writes the player's saves there.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assets;       // --assets DIR (default: the game's data)
};

struct SimOptionsResult {
    SimOptions options;
    std::string error;  // the one line to print; empty when the arguments are good
    bool help = false;  // --help was asked for
};

// Parses the arguments after `sim`.
SimOptionsResult ParseSimOptions(std::span<const std::string> args);
