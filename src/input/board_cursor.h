#pragma once

#include <string>

#include "host/object.h"
#include "host/screen_painter.h"

class Chip;

// Play from the keyboard or a controller: a cursor cell on the board, hidden until a key or a
// controller button is used and hidden again by the pointer. The arrows (D-pad, stick) move
// it, Return/Space (south button) picks up the chip under it, and a direction then asks that
// chip to swap with its neighbour, the very request a drag makes, so refusals, mixes and
// swing-backs are the drag's. The back key (east button) puts the chip down. While the cut
// booster is up, picking up chooses the chip to cut instead.
class BoardCursor : public host::Cloneable<BoardCursor, host::ScreenPainter> {
public:
    static inline BoardCursor* main = nullptr;

    int x = 0, y = 0;  // the cursor's cell, board coordinates
    bool shown = false;
    bool holding = false;  // a chip is picked up

    // Whether the board takes the arrows and Return now: it is on the screen and the page's
    // buttons do not have the focus.
    static bool TakesKeys();
    // Whether the board is the page shown (the page's buttons may still have the focus).
    static bool BoardOnScreen();
    // A board was made: the cursor finds its cell on it the next time the board takes keys.
    static void BoardChanged();
    // The chip chosen for the cut booster since the last call, once; nullptr when none.
    Chip* TakeCutChoice();

    void Paint(host::Renderer& renderer) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    host::Ref<Chip> cutChoice_;
    const void* board_ = nullptr;  // which board the cell belongs to: a new board places it anew

    void Move(int dx, int dy);
    void PlaceOnBoard();
    // Sleeps until input comes or a board is made, when neither could find it work before.
    void SleepWhileQuiet();
};
