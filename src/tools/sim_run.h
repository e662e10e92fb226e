#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim_options.h"
#include "tools/sim_play.h"

// What makes two simulations the same run: shards can be merged only when all of it agrees.
struct SimRunInfo {
    int firstLevel = 0;
    int lastLevel = 0;
    int plays = 0;  // plays per level in the whole run
    SimBotKind bot = SimBotKind::Greedy;
    std::uint64_t seed = 0;
    double limit = 600;
    SimOfferAnswer offer = SimOfferAnswer::Decline;
    std::string version;  // the program's release version
    std::string commit;   // and the commit it was built from

    bool operator==(const SimRunInfo&) const = default;

    // The run `options` ask for, made by this program.
    static SimRunInfo Of(const SimOptions& options);
};

// One play of a run: which one, and how it went.
struct SimPlay {
    int level = 0;
    int play = 0;  // 0-based within its level
    SimPlayResult result;
};

// A simulation's plays: the whole run, or the share one shard played.
struct SimRun {
    SimRunInfo info;
    SimShard shard;
    std::vector<SimPlay> plays;  // by level, then play
};
