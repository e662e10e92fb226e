#pragma once

#include <array>
#include <iosfwd>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/sim_options.h"
#include "tools/sim_play.h"

// The figures of one level over all its simulated plays.
struct SimLevelReport {
    int level = 0;
    int plays = 0;
    int wins = 0;
    int capped = 0;             // plays stopped by the simulated-time cap
    double winRate = 0;         // wins / plays, 0..1
    double meanScore = 0;
    double medianScore = 0;     // the mean of the middle two for an even number of plays
    std::array<int, 4> stars{};  // plays that ended with 0, 1, 2 and 3 stars
    double meanMoves = 0;       // successful swaps per play
    double meanSeconds = 0;     // simulated seconds per play

    // Summarises the plays of `level`, given in play order.
    static SimLevelReport Of(int level, const std::vector<SimPlayResult>& plays);
};

// The report as a table per level, one row each, with a header line naming the run.
void PrintSimTable(const SimOptions& options, const std::vector<SimLevelReport>& levels, std::ostream& out);

// The report as one JSON object: the run's settings and one member per level under "levels".
nlohmann::json SimReportJson(const SimOptions& options, const std::vector<SimLevelReport>& levels);
