#pragma once

#include "chips/chip_kind.h"

// The area bomb: clears the 3 x 3 square around it and knocks the chips nearby. It never goes off
// in the board event of its birth. Going off, it holds the board still for 0.2 s and is removed
// once its clip has played.
class SimpleBomb : public host::Cloneable<SimpleBomb, ChipKind> {
public:
    // The session's event count at its creation.
    int birth = 0;
    // The cell it went off in.
    int sx = 0;
    int sy = 0;

    host::Task DestroyChipFunction() override;
    // Clears one cell of the square: its chip scores 0.5 and is destroyed, then its blocker and
    // jelly take a hit. Nothing outside the board.
    void NeighborMustDie(int x, int y);

protected:
    // Takes the kind name and the birth event and sounds its creation.
    void OnCreate() override;
};
