#pragma once

#include "board/block_interface.h"

class SlotGravity;

// A branch pinning its cell's chip: the chip cannot fall out until something destroys it, and
// that destruction breaks the branch instead. Matches beside it leave it standing.
class Branch : public host::Cloneable<Branch, BlockInterface> {
public:
    int eventCountBorn = 0;
    // The gravity behaviour of its cell, switched off while the branch stands.
    host::Ref<SlotGravity> gravity;

    // Pins the cell: clears its gravity and switches its gravity behaviour off.
    void Initialize();
    void BlockCrush() override;
    bool CanBeCrushedByNearSlot() override { return false; }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};
