#include "host/random.h"

namespace host {

// PCG32 (XSH RR): small, fast and the same on every platform.
std::uint64_t Random::state_ = 0x853c49e6748fea9bULL;
std::uint64_t Random::inc_ = 0xda3e39cb94b95bdbULL;

void Random::InitState(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

namespace {

// The last jump built: a settled board moves the sequence on by the same count every frame.
struct Jump {
    std::uint64_t steps = 0;
    std::uint64_t inc = 0;
    std::uint64_t mult = 1;
    std::uint64_t plus = 0;
};
Jump lastJump;

}  // namespace

void Random::Skip(std::uint64_t n) {
    if (n == lastJump.steps && inc_ == lastJump.inc) {
        state_ = lastJump.mult * state_ + lastJump.plus;
        return;
    }
    const std::uint64_t steps = n;
    // n steps of state = state * m + inc fold into one step of state = state * m^n + c_n,
    // built by squaring.
    std::uint64_t mult = 6364136223846793005ULL;
    std::uint64_t plus = inc_;
    std::uint64_t accMult = 1;
    std::uint64_t accPlus = 0;
    for (; n > 0; n >>= 1u) {
        if (n & 1u) {
            accMult *= mult;
            accPlus = accPlus * mult + plus;
        }
        plus = (mult + 1) * plus;
        mult *= mult;
    }
    state_ = accMult * state_ + accPlus;
    lastJump = {steps, inc_, accMult, accPlus};
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = (0u - span) % span;
    std::uint32_t r = NextUInt();
    while (r < limit) r = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + (r % span));
}

float Random::Value() {
    // 24 random bits map exactly onto floats; dividing by 2^24 - 1 reaches 1 itself.
    const std::uint32_t bits = NextUInt() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace host
