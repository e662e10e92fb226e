#pragma once

#include <string>
#include <vector>

#include "tools/sim_run.h"

// The run-wide index of play `play` (0-based) of `level`: levels in order, plays in order.
std::size_t SimPlayIndex(const SimRunInfo& info, int level, int play);

// A shard's report as `sim merge` reads it: the file it came from names it in messages.
struct SimShardFile {
    std::string name;
    SimRun run;
};

// Combines the shards of one run into the whole run, exactly as a single process would have
// played it. Refuses, with one line naming the files, shards of different runs (levels, plays,
// bot, seed, limit, offer answer, version or commit), two files of the same shard, a missing
// shard, and a play that is not its shard's or is there twice.
bool MergeSimShards(const std::vector<SimShardFile>& shards, SimRun& whole, std::string& error);
