#pragma once

class Chip;

// What the three bombs and the bomb mixes share when they are made and go off: the birth event,
// the cell they stand on and the blast that clears one cell.
class BombCell {
public:
    // Names `chip`'s kind `kindName` and sounds `sound`, a bomb's creation; the session's current
    // event count, the bomb's birth (0 without a session).
    static int Born(Chip* chip, const char* kindName, const char* sound);
    // Whether a bomb stamped with `birth` was made in the session's current board event, in
    // which it must not go off.
    static bool BornNow(int birth);
    // Whether the bomb of `chip`, stamped with `birth`, stays on the board instead of going off:
    // made in this very event, it is alive and matchable again.
    static bool StaysOnBoard(Chip* chip, int birth);
    // The cell of `chip`'s holder in `x`, `y`; -1, -1 (off the board, so nothing is hit there)
    // when it has none.
    static void Of(const Chip* chip, int& x, int& y);
    // Clears cell (x, y): its blocker and jelly take a hit, its chip scores 0.5 and is destroyed.
    // Nothing outside the board.
    static void Crush(int x, int y);
};
