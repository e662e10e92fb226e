#pragma once

#include <cstdint>

namespace host {

// The game clock, read once per frame. Game code never reads the wall clock: the back end
// (window or headless driver) hands each frame's real duration to Advance.
class Clock {
public:
    // Scaled, capped duration of this frame: what the board runs on.
    static float frameTime() { return static_cast<float>(delta_); }
    // Real duration of this frame: what interface animations and quiet waits run on.
    static float realFrameTime() { return static_cast<float>(realFrame_); }
    // Game time since start (sum of frameTime) and real time since start.
    static float time() { return static_cast<float>(time_); }
    static float realTime() { return static_cast<float>(realTime_); }
    static double timeAsDouble() { return time_; }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // No scaled frame lasts longer than this, however long the real frame took.
    static float maxFrameTime() { return static_cast<float>(maxFrame_); }
    static void SetMaxFrameTime(float seconds) { maxFrame_ = seconds; }
    static std::int64_t frameCount() { return frameCount_; }

    // Begins a new frame that took `realSeconds`.
    static void Advance(double realSeconds);
    // Back to the state of a fresh start.
    static void Reset();

private:
    static double delta_, realFrame_, time_, realTime_, timeScale_, maxFrame_;
    static std::int64_t frameCount_;
};

}  // namespace host
