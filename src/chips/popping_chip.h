#pragma once

#include "chips/chip_kind.h"
#include "host/vector.h"

// A kind whose chip pops when destroyed: after a short pause that holds the board still, the
// chip leaves its cell, is thrown up and sideways (keeping any knock-back it had), spins, grows
// and falls off the bottom of the screen. Plain chips and sugar drops pop with their own
// pause and spin.
class PoppingChip : public ChipKind {
public:
    // Downward speed of the flight.
    float velocity = 0;
    // Sideways-and-up velocity of the flight.
    host::Vector3 impuls{};
    // Degrees per second about the screen's z axis.
    float rotationSpeed = 0;
    // Scale units per second.
    float growSpeed = 0;

protected:
    PoppingChip() = default;
    PoppingChip(const PoppingChip&) = default;

    // The pop: `pause` seconds of matching, then the flight with a spin drawn from
    // [-spinRange, spinRange]. With `refreshChildren` the sorting behaviour among the chip's
    // children follows it to the foreground; with `destroyAtEnd` the chip's object is
    // destroyed once it is below the screen.
    host::Task Pop(float pause, float spinRange, bool refreshChildren, bool destroyAtEnd);
};
