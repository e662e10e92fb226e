#pragma once

#include <iosfwd>

#include "tools/sim_options.h"

// `chipfall sim` in process: loads every level of the range from the assets, plays each one
// `plays` times with the bot in worker processes, prints one progress line per finished level
// on `err` and the report on `out` (a table, or one JSON object). Returns the exit status:
// 0 done, 2 a level that cannot be loaded, 1 a worker that failed.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);
