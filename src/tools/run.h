#pragma once

#include <iosfwd>

#include "tools/run_options.h"

// `chipfall run` in process: builds the game screen headless (null rendering and audio), seeds
// the game's random generator, opens the settings (in --data-dir, or in memory), starts the
// level if one was given and plays the script, printing each dump on `out` and every problem
// on `err`. Returns the exit status: 0 done, 2 bad arguments, level or script, 3 a wait gave up.
// The scene is cleared again before it returns.
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err);
