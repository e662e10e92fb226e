#pragma once

class Chip;

// What the three bombs share when they go off: the birth check and the cell they stand on.
class BombCell {
public:
    // Whether a bomb stamped with `birth` was made in the session's current board event, in
    // which it must not go off.
    static bool BornNow(int birth);
    // The cell of `chip`'s holder in `x`, `y`; -1, -1 (off the board, so nothing is hit there)
    // when it has none.
    static void Of(const Chip* chip, int& x, int& y);
};
