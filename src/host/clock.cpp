/*
 * Turns each frame's real duration into the real and scaled times the game reads, all held in
 * static state.
 */
#include "host/clock.h"

#include <algorithm>

namespace host {

double Clock::delta_ = 0;
double Clock::realFrame_ = 0;
double Clock::time_ = 0;
double Clock::realTime_ = 0;
double Clock::timeScale_ = 1;
double Clock::maxFrame_ = 1.0 / 3.0;
std::int64_t Clock::frameCount_ = 0;

void Clock::Advance(double realSeconds) {
    // A negative duration counts as zero, so real time never runs backwards.
    const double real = std::max(0.0, realSeconds);
    realFrame_ = real;
    realTime_ += real;
    // The cap comes before the scale: a 2 s frame at scale 0.5 gives about 0.17 s.
    delta_ = std::min(real, maxFrame_) * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

void Clock::Reset() {
    delta_ = realFrame_ = time_ = realTime_ = 0;
    timeScale_ = 1;
    maxFrame_ = 1.0 / 3.0;
    frameCount_ = 0;
}

}  // namespace host
