#pragma once

#include <array>
#include <iosfwd>
#include <vector>

#include "tools/sim_play.h"
#include "tools/sim_run.h"

// The 95 % confidence interval (Wilson score) of a rate of `hits` out of `n`, as [low, high]
// within 0..1; [0, 1] when there are no trials. Unlike the plain p ± 1.96 sqrt(p(1 - p) / n) it
// stays inside 0..1 and does not shrink to a point at 0 or n hits.
std::array<double, 2> WilsonInterval(int hits, int n);

// The figures of one level over all its simulated plays.
struct SimLevelReport {
    int level = 0;
    int plays = 0;
    int wins = 0;
    int capped = 0;             // plays stopped by the simulated-time cap
    double winRate = 0;         // wins / plays, 0..1
    double winLow = 0;          // the win rate's 95 % interval (Wilson)
    double winHigh = 1;
    double meanScore = 0;
    double medianScore = 0;     // the mean of the middle two for an even number of plays
    std::array<int, 4> stars{};  // plays that ended with 0, 1, 2 and 3 stars
    double meanMoves = 0;       // successful swaps per play
    double meanSeconds = 0;     // simulated seconds per play

    // Summarises the plays of `level`, given in play order.
    static SimLevelReport Of(int level, const std::vector<SimPlayResult>& plays);
};

// One report per level of the run's range, in level order, over the plays the run holds.
std::vector<SimLevelReport> SimLevelReports(const SimRun& run);

// The report as a table per level, one row each, with a header line naming the run.
void PrintSimTable(const SimRun& run, const std::vector<SimLevelReport>& levels, std::ostream& out);
