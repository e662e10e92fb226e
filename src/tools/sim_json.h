#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/sim_run.h"

// The report of a run as one JSON object: who made it (program, version, commit), the run's
// settings, the shard when it is one, and per level every figure of the table, the win rate's
// interval, the star shares and every play's result. A shard's report has the same shape over
// its own plays, so `sim merge` can rebuild the whole run's report from the shards'.
nlohmann::ordered_json SimRunJson(const SimRun& run);

// Reads a report written by SimRunJson back into `run`; false with one line about what is
// wrong (not JSON, not a sim report, a missing or odd member).
bool ReadSimRunJson(std::string_view text, SimRun& run, std::string& error);
