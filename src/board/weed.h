#pragma once

#include <vector>

#include "board/block_interface.h"

// Weed on a cell: one hit removes it, and between swaps that hit no weed it spreads to a
// neighbouring cell.
class Weed : public host::Cloneable<Weed, BlockInterface> {
public:
    int eventCountBorn = 0;
    // A hit has been taken and the weed is being removed.
    bool destroying = false;

    // Every living weed, in the order they were initialized.
    static inline std::vector<host::Ref<Weed>> all;
    // The session's swap counter at the last weed hit.
    static inline int lastSwapWithCrush = 0;

    // Takes the cell out of the gravity flow and enters the weed in `all`.
    void Initialize();
    void BlockCrush() override;
    bool CanBeCrushedByNearSlot() override { return true; }

    // Spreads the weed to one linked neighbouring cell without blocker or sugar drop, chosen at
    // random among every weed's sides; nothing when there is none.
    static void Grow();

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void Forget();
};
