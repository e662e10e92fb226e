#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/advert_settings.h"

// How a simulated player picks its next swap among the possible moves.
enum class SimBotKind {
    Random,  // any possible move, each as likely
    Greedy,  // the move with the highest potential; ties broken by the game's random numbers
};

// The bot's name as the command line writes it.
std::string_view SimBotName(SimBotKind kind);

// What the bot answers when a moves level runs out of moves and the game offers five more for
// a rewarded video.
enum class SimOfferAnswer {
    Decline,  // the page's close button: the level is lost
    Watch,    // --continue: the video button, watched to the end, and play goes on
};

// The offer answer's name in reports.
std::string_view SimOfferAnswerName(SimOfferAnswer answer);

// One of `count` parts of a run (--shard K/N): the plays whose index over the whole run,
// counted level by level and play by play from 0, leaves K - 1 divided by N. 1/1 is the
// whole run.
struct SimShard {
    int index = 1;  // K, from 1
    int count = 1;  // N
    bool operator==(const SimShard&) const = default;
    bool Whole() const { return count == 1; }
    // Whether the play of run-wide index `play` is this shard's.
    bool Has(std::size_t play) const { return play % static_cast<std::size_t>(count) == static_cast<std::size_t>(index - 1); }
};

// What `chipfall sim` was asked to do.
struct SimOptions {
    int firstLevel = 0;                 // --levels A or A-B
    int lastLevel = 0;
    int plays = 0;                      // --plays N, per level
    SimBotKind bot = SimBotKind::Greedy;  // --bot random|greedy
    std::uint64_t seed = 0;             // --seed S
    int jobs = 1;                       // --jobs J: worker processes at a time
    // --json FILE: the report with every figure and every play as one JSON object ("-": on
    // stdout instead of the table).
    std::optional<std::filesystem::path> json;
    std::optional<std::filesystem::path> png;  // --png FILE: a chart of the report
    SimShard shard;                     // --shard K/N
    double limit = 600;                 // --limit S: simulated seconds a play may last
    SimOfferAnswer offer = SimOfferAnswer::Decline;  // the out-of-moves offer (--continue: Watch)
    // --ad-a, --ad-b, ...: the advert networks of every play. Both are empty unless given;
    // with --continue network B has a video ready.
    AdvertOptions adverts;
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

// What `chipfall sim merge` was asked to do.
struct SimMergeOptions {
    std::vector<std::filesystem::path> shards;  // the shards' JSON reports
    std::optional<std::filesystem::path> json;  // --json FILE, as for sim
    std::optional<std::filesystem::path> png;   // --png FILE
};

struct SimMergeOptionsResult {
    SimMergeOptions options;
    std::string error;
    bool help = false;
};

// Parses the arguments after `sim merge`.
SimMergeOptionsResult ParseSimMergeOptions(std::span<const std::string> args);
