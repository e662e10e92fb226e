/*
 * Runs scene frames at a fixed step, advancing the clock first so that each frame sees its own
 * duration.
 */
#include "host/headless/frame_driver.h"

#include "host/object.h"
#include "host/clock.h"

namespace host {

void FrameDriver::Step() {
    Clock::Advance(step_);
    Scene::Frame();
}

void FrameDriver::StepFrames(long frames) {
    for (long i = 0; i < frames; ++i) Step();
}

bool FrameDriver::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const double start = Clock::realTime();
    // With maxSeconds at zero or below, no frame runs and `done` is not asked.
    while (Clock::realTime() - start < maxSeconds) {
        Step();
        if (done()) return true;
    }
    return false;
}

}  // namespace host
