#pragma once

#include "chips/chip_kind.h"

// The cross bomb: clears its whole row and its whole column and knocks the chips nearby. It never
// goes off in the board event of its birth. Going off, it holds the board still for 0.4 s and
// is removed once its clip has played.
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
    void OnCreate() override;
};
