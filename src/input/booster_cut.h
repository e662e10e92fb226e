#pragma once

#include "host/object.h"
#include "host/task.h"

// The cut booster: while its object is shown the swap input is off, and the next tap on a chip
// of a quiet board removes that chip outside the rules of matching. The cell's blocker and jelly
// take a hit, a chip of a target colour counts for the target, no points are scored, and the
// chip is flung off the board; then the board page comes back, which hides the booster again.
// A sugar drop cannot be cut: the level needs every one of them brought down.
class BoosterCut : public host::Cloneable<BoosterCut> {
public:
    // Switches the swap input on (true) or off (false); nothing without a control.
    static void TurnController(bool b);
    // Waits for a quiet board and a tap on a chip, then cuts that chip.
    host::Task Cut();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
