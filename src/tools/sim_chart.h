#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sim_report.h"
#include "tools/sim_run.h"

// Draws the report as a chart and writes it to a PNG, off screen (no display needed): per level
// a column of the plays' outcome shares, won with 0, 1, 2 and 3 stars stacked up to the win
// rate, with the win rate's 95 % interval as a bar over it; axes, level numbers, a legend and a
// title naming the run. False with one line when there is no drawing back end or the file cannot
// be written.
bool WriteSimChart(const SimRun& run, const std::vector<SimLevelReport>& levels, const std::filesystem::path& file,
                   std::string& error);
