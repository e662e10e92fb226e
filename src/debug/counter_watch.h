#pragma once

#include <string>

#include "host/object.h"

// Keeps the session's counters honest: who holds `animate`, `matching` and `gravity`, and, in
// debug and sanitizer builds, a watch that reports once (as a log error naming every holder
// with its cell) when a counter stays above 0 while nothing on the board moves.
class CounterWatch : public host::Cloneable<CounterWatch, host::Behaviour> {
public:
    // Seconds of real time a counter may stay up on a still board before it is reported.
    float patience = 5.0f;
    // Reports made so far.
    int reports = 0;

    // Whether this build watches the counters (debug and sanitizer builds).
    static bool Enabled();
    // The chips moving towards their cell now (in a cell, not being destroyed, counted since the
    // last reset): what `gravity` must equal.
    static int MovingChips();
    // Every holder of a counter above 0, and each share that no holder accounts for, as
    // "gravity: SimpleChip id 2 in cell (3, 4); matching: ..."; empty when all are at 0.
    static std::string Holders();

protected:
    void OnAfterFrame() override;

private:
    // A fingerprint of where the chips on the board stand.
    static double BoardPose();

    double lastPose_ = 0;
    float stillFor_ = 0;
    bool reported_ = false;
};
