#pragma once

namespace host {

// The size of the game's drawing surface in pixels. The window back end sets it on start and
// on every resize; headless runs keep the default unless told otherwise.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    // Back to the default size of a fresh start.
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace host
