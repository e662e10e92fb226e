#pragma once

#include <iosfwd>

#include "tools/run_options.h"

// `chipfall run --replay FILE`: plays a recording of `chipfall play --record` back headless,
// with the window's game (its debug overlay and all), the recorded seed, settings, screen size,
// frame steps and input, and prints the final state as one dump line on `out`. Refuses, before
// playing, a recording of another program version and one whose level files have changed since
// (status 2); stops at the first check that finds the play gone another way (status 3).
int RunReplay(const RunOptions& options, std::ostream& out, std::ostream& err);
