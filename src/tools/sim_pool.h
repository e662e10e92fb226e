#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sim_play.h"

// Runs simulated plays in worker processes. The game keeps process-wide state (the scene, the
// clock, the random generator), so every play gets a process of its own, forked from a parent
// that never plays: a play's result cannot depend on which plays ran before it, and a report
// is the same for any number of workers. Whatever the parent holds when it forks (the game
// screen the simulator builds once, the levels it read) each worker starts from as it stands.
class SimPool {
public:
    static constexpr std::size_t noGroup = static_cast<std::size_t>(-1);

    // One play to run: `run` is called in the worker and its result sent back through a pipe.
    // The jobs of one group (the plays of one level) may share the work they all begin with:
    // the group's `prepare` (see Run) is then called once, in a process forked from this one,
    // and the group's workers are forked from that process and call `runPrepared` instead (the
    // group's last job may be run in that process itself, which then ends).
    struct Job {
        std::string name;  // names the play in a failure, e.g. "level 3, play 7"
        std::function<SimPlayResult()> run;
        std::size_t group = noGroup;
        std::function<SimPlayResult()> runPrepared;
    };

    // Runs every job with at most `workers` processes at a time, in job order. `done` is called
    // in this process for every finished job (job index, result), in the order they finish.
    // Returns "" when all succeeded, else one line about the first worker that failed; the other
    // running workers are then waited for and no new ones started.
    static std::string Run(const std::vector<Job>& jobs, int workers,
                           const std::function<void(std::size_t, const SimPlayResult&)>& done);
    // The same with groups: `groups[g]` prepares the process the jobs of group g are forked from,
    // and tells whether it may serve them: when it returns false (or the process ends without a
    // word) the group's jobs call `run` in workers forked from this process, as jobs of no
    // group. The order, the limit of `workers` plays at a time and the failures are as above.
    // `leave`, when given, is called in a group's process before it ends: a sanitizer build tears
    // down there what the group's prepare built, for the leak check.
    static std::string Run(const std::vector<Job>& jobs, const std::vector<std::function<bool()>>& groups,
                           int workers, const std::function<void(std::size_t, const SimPlayResult&)>& done,
                           const std::function<void()>& leave = {});
};
