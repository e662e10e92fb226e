#pragma once

#include "host/object.h"

class Slot;

// The base of every blocker standing on a cell (block, weed, branch). While it stands the cell
// passes no chips.
class BlockInterface : public host::Behaviour {
public:
    // The cell it stands on.
    host::Ref<Slot> slot;

    // Takes one hit.
    virtual void BlockCrush() = 0;
    // Whether a match on a neighbouring cell hits it.
    virtual bool CanBeCrushedByNearSlot() = 0;

protected:
    BlockInterface() = default;
    BlockInterface(const BlockInterface&) = default;
    // Takes the blocker off its cell: the cell reads no blocker from now on, the field's block
    // grid reads `code`, gravity is back and the board is shaded again; the object goes at the
    // end of the frame.
    void Remove(int code);
    // The session event now (0 without a session).
    static int CurrentEvent();
};
