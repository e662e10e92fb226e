#pragma once

#include <cstdint>

namespace host {

// The game's one source of chance. A seed replays the same game on any machine:
// the generator and the range functions are ours, not the standard library's.
class Random {
public:
    // Restarts the sequence from `seed`.
    static void InitState(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);

    // Uniform float in the closed range [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

    // Uniform float in the closed range [0, 1].
    static float Value();

    // Moves the sequence on by `n` draws at once, as `n` calls of NextUInt would.
    static void Skip(std::uint64_t n);

    // The raw 32-bit output, for tools that need their own derived streams.
    static std::uint32_t NextUInt();

    // Where the sequence stands, without moving it: two runs that drew the same numbers
    // from the same seed stand at the same place (a replay checks it has not drifted).
    static std::uint64_t Position() { return state_; }

private:
    static std::uint64_t state_;
    static std::uint64_t inc_;
};

}  // namespace host
