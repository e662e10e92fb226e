#pragma once

#include <functional>

namespace host {

// Steps the game headless with a fixed time step: each step advances the clock by
// `step` seconds of real time and runs one scene frame.
class FrameDriver {
public:
    explicit FrameDriver(double step = 1.0 / 60.0) : step_(step) {}

    void Step();
    void StepFrames(long frames);
    // Steps until `done` holds (checked after each frame) or `maxSeconds` of real time
    // have passed. Returns whether `done` held.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);
    double step() const { return step_; }

private:
    double step_;
};

}  // namespace host
