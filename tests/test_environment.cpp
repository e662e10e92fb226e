// Settings every test process starts with, whoever runs it (ctest, an IDE, the binary by hand).
#include <cstdlib>

namespace {
// SDL with no display and no sound card: the offscreen video driver with the software
// renderer, and the dummy audio driver. Variables already set by the caller win.
const bool kSdlDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    return true;
}();
// The game's data is the source tree's: a data folder named in the caller's environment
// would put other levels and art under every test.
const bool kSourceData = [] {
    ::unsetenv("CHIPFALL_DATA");
    return true;
}();
}  // namespace
