#pragma once

#include "chips/chip_kind.h"
#include "host/vector.h"

class Chip;

// The colour bomb: aims a lightning at every chip of its colour on the board, then strikes them
// all. It never goes off in the board event of its birth. Going off, it holds the board still
// for 0.4 s and is removed once its clip has played.
class ColorBomb : public host::Cloneable<ColorBomb, ChipKind> {
public:
    // The session's event count at its creation.
    int birth = 0;
    // Colour of the lightnings it draws; set on the template.
    host::Color color{};
    // The cell it went off in.
    int sx = 0;
    int sy = 0;
    // The board's size when it went off.
    int width = 0;
    int height = 0;

    host::Task DestroyChipFunction() override;

protected:
    // Takes the kind name and the birth event and sounds its creation.
    void OnCreate() override;

private:
    // The chip in (x, y) when it has colour `id` and the cell is not the bomb's own; else nullptr.
    Chip* Target(int x, int y, int id) const;
};
