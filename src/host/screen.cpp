#include "host/screen.h"

namespace host {

void Screen::WakeOnResize(Behaviour* sleeper) {
    for (const Ref<Behaviour>& w : resizeWatchers_)
        if (w.Get() == sleeper) return;
    resizeWatchers_.emplace_back(sleeper);
}

void Screen::WakeResizeWatchers() {
    // Waking only flips the sleepers' flags: none of them can watch again meanwhile.
    for (const Ref<Behaviour>& w : resizeWatchers_)
        if (Behaviour* b = w.Get()) b->WakeFrames();
    resizeWatchers_.clear();
}

}  // namespace host
