#include "host/headless/frame_driver.h"

#include "host/object.h"
#include "host/time.h"

namespace host {

void FrameDriver::Step() {
    Time::Advance(step_);
    Scene::Frame();
}

void FrameDriver::StepFrames(long frames) {
    for (long i = 0; i < frames; ++i) Step();
}

bool FrameDriver::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const double start = Time::unscaledTime();
    while (Time::unscaledTime() - start < maxSeconds) {
        Step();
        if (done()) return true;
    }
    return false;
}

}  // namespace host
