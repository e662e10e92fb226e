#pragma once

#include "chips/chip_kind.h"

// The cross bomb: clears its whole row and column. It never goes off in the board event of its
// birth. Destroyed, it holds the board still for 0.1 s and is removed.
class CrossBomb : public host::Cloneable<CrossBomb, ChipKind> {
public:
    // The session's event count at its creation.
    int birth = 0;
    // The cell it went off in.
    int sx = 0;
    int sy = 0;

    host::Task DestroyChipFunction() override;

protected:
    // Takes the kind name and the birth event and sounds its creation.
    void Awake() override;
};
