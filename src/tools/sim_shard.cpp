/*
 * Joins the shards of one run into a single run, or tells in one message why they do not fit.
 * MergeSimShards first compares every file with the first one and fills a table of shards, then
 * places each play by its SimPlayIndex in a table of the whole run, and copies the plays out last.
 * Both tables hold pointers into the caller's shards, which must stay put during the call.
 */
#include "tools/sim_shard.h"

#include <algorithm>
#include <sstream>

namespace {

// The first setting on which two runs differ, as "seed 3 against 4"; "" when they agree.
std::string Difference(const SimRunInfo& a, const SimRunInfo& b) {
    // The merge relies on this chain alone to tell runs apart, so a field added to SimRunInfo
    // needs a branch here or shards that differ in it would be joined.
    std::ostringstream s;
    if (a.firstLevel != b.firstLevel || a.lastLevel != b.lastLevel)
        s << "levels " << a.firstLevel << "-" << a.lastLevel << " against " << b.firstLevel << "-" << b.lastLevel;
    else if (a.plays != b.plays) s << a.plays << " plays per level against " << b.plays;
    else if (a.bot != b.bot) s << "bot " << SimBotName(a.bot) << " against " << SimBotName(b.bot);
    else if (a.seed != b.seed) s << "seed " << a.seed << " against " << b.seed;
    else if (a.limit != b.limit) s << "limit " << a.limit << " s against " << b.limit << " s";
    else if (a.offer != b.offer) s << "offer " << SimOfferAnswerName(a.offer) << " against " << SimOfferAnswerName(b.offer);
    else if (a.version != b.version || a.commit != b.commit)
        s << "version " << a.version << " (commit " << a.commit << ") against " << b.version << " (commit " << b.commit
          << ")";
    return s.str();
}

}  // namespace

// With levels from 3 and 10 plays each, play 4 of level 5 has index 2 * 10 + 4 = 24. The level
// must not be below firstLevel, as a negative difference would wrap in the unsigned cast.
std::size_t SimPlayIndex(const SimRunInfo& info, int level, int play) {
    return static_cast<std::size_t>(level - info.firstLevel) * static_cast<std::size_t>(info.plays) +
           static_cast<std::size_t>(play);
}

bool MergeSimShards(const std::vector<SimShardFile>& shards, SimRun& whole, std::string& error) {
    if (shards.empty()) {
        error = "no shards to merge";
        return false;
    }
    const SimShardFile& first = shards.front();
    const int count = first.run.shard.count;
    std::vector<const SimShardFile*> byIndex(static_cast<std::size_t>(count), nullptr);
    for (const SimShardFile& s : shards) {
        if (std::string d = Difference(first.run.info, s.run.info); !d.empty()) {
            error = first.name + " and " + s.name + " are shards of different runs (" + d + ")";
            return false;
        }
        if (s.run.shard.count != count) {
            error = first.name + " and " + s.name + " are shards of different runs (" + std::to_string(count) +
                    " shards against " + std::to_string(s.run.shard.count) + ")";
            return false;
        }
        // Shard numbers start at 1, so shard 2 sits in slot 1. The reference lets the assignment
        // below fill the table itself.
        const SimShardFile*& slot = byIndex[static_cast<std::size_t>(s.run.shard.index - 1)];
        if (slot) {
            error = slot->name + " and " + s.name + " are both shard " + std::to_string(s.run.shard.index) + "/" +
                    std::to_string(count);
            return false;
        }
        slot = &s;
    }
    for (int k = 1; k <= count; ++k) {
        if (!byIndex[static_cast<std::size_t>(k - 1)]) {
            error = "shard " + std::to_string(k) + "/" + std::to_string(count) + " is missing";
            return false;
        }
    }

    const SimRunInfo& info = first.run.info;
    const std::size_t total = static_cast<std::size_t>(info.lastLevel - info.firstLevel + 1) *
                              static_cast<std::size_t>(std::max(info.plays, 0));
    std::vector<const SimPlay*> plays(total, nullptr);
    for (const SimShardFile& s : shards) {
        for (const SimPlay& p : s.run.plays) {
            const std::string which = "play " + std::to_string(p.play) + " of level " + std::to_string(p.level);
            // This must come before the index is taken: with 10 plays a level from level 3, play
            // 12 of level 3 would get index 12, the place of play 2 of level 4.
            if (p.level < info.firstLevel || p.level > info.lastLevel || p.play < 0 || p.play >= info.plays) {
                error = s.name + ": " + which + " is not part of the run";
                return false;
            }
            const std::size_t index = SimPlayIndex(info, p.level, p.play);
            if (!s.run.shard.Has(index)) {
                error = s.name + ": " + which + " is not shard " + std::to_string(s.run.shard.index) + "/" +
                        std::to_string(count) + "'s";
                return false;
            }
            if (plays[index]) {
                error = s.name + ": " + which + " is there twice";
                return false;
            }
            plays[index] = &p;
        }
    }
    // Built aside, so that `whole` is left as it was when a play turns out to be missing.
    SimRun merged;
    merged.info = info;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        if (!plays[i]) {
            // Undoes SimPlayIndex to name the gap: with levels from 3, 10 plays each and 3 shards,
            // index 24 is play 4 of level 5, looked up under shard 24 % 3 + 1 = 1. The divisor is
            // above zero here, since without plays per level the table is empty.
            const int level = info.firstLevel + static_cast<int>(i / static_cast<std::size_t>(info.plays));
            const int play = static_cast<int>(i % static_cast<std::size_t>(info.plays));
            const SimShard owner{static_cast<int>(i % static_cast<std::size_t>(count)) + 1, count};
            error = byIndex[static_cast<std::size_t>(owner.index - 1)]->name + ": play " + std::to_string(play) +
                    " of level " + std::to_string(level) + " is missing";
            return false;
        }
        // Going by index puts the plays in order of level, then play, whatever order the shards
        // came in.
        merged.plays.push_back(*plays[i]);
    }
    whole = std::move(merged);
    return true;
}
