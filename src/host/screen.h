#pragma once

#include <vector>

#include "host/object.h"

namespace host {

// The size of the game's drawing surface in pixels. The window back end sets it on start and
// on every resize; headless runs keep the default unless told otherwise.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        if (!resizeWatchers_.empty()) WakeResizeWatchers();
    }
    // Wakes `sleeper` (Behaviour::WakeFrames) at the next change of the size: for a behaviour
    // that fits something to the screen and sleeps while it stands. One watch lasts until
    // that wake.
    static void WakeOnResize(Behaviour* sleeper);
    // Back to the default size of a fresh start.
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline std::vector<Ref<Behaviour>> resizeWatchers_;
    static void WakeResizeWatchers();
};

}  // namespace host
