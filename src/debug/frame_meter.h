#pragma once

#include <cstddef>

// What a frame of the window costs, for the debug overlay: the window's loop hands over how
// long the game's logic and the drawing of each frame took (game code never reads the clock
// itself), and the meter publishes, in the category "Frame", the averages over the last half
// second of frames and the number of behaviours the scene updated in the last frame.
class FrameMeter {
public:
    static constexpr std::size_t kFramesPerFigure = 30;

    // One frame: seconds of logic (the scene's frame) and of drawing (rendering, before the
    // picture is presented).
    void Add(double logicSeconds, double drawSeconds);

private:
    double logic_ = 0;
    double draw_ = 0;
    double logicMax_ = 0;
    std::size_t frames_ = 0;
};
