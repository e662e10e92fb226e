#pragma once

#include <iosfwd>

#include "tools/sim_options.h"

// `chipfall sim` in process: loads every level of the range from the assets, plays the run's
// plays (or the shard's share of them) with the bot in worker processes and writes the report:
// the table on `out`, and the JSON and the chart where asked. `progress` draws the progress
// line on `err` (a terminal). Returns the exit status: 0 done, 2 a level that cannot be loaded
// or an output that cannot be written, 1 a worker that failed.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress = false);
