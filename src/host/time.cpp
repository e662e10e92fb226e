/*
 * Steps an unscaled clock and a capped, scaled game clock together on each Advance.
 */
#include "host/time.h"

#include <algorithm>

namespace host {

double Time::delta_ = 0;
double Time::unscaledDelta_ = 0;
double Time::time_ = 0;
double Time::unscaledTime_ = 0;
double Time::timeScale_ = 1;
double Time::maximumDelta_ = 1.0 / 3.0;
std::int64_t Time::frameCount_ = 0;

void Time::Advance(double realSeconds) {
    const double real = std::max(0.0, realSeconds);
    unscaledDelta_ = real;
    unscaledTime_ += real;
    // Capped before scaling: under the default cap, a 2-second stall at scale 0.5 adds 1/6 second
    // here.
    delta_ = std::min(real, maximumDelta_) * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    maximumDelta_ = 1.0 / 3.0;
    frameCount_ = 0;
}

}  // namespace host
