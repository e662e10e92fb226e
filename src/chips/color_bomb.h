#pragma once

#include "chips/chip_kind.h"
#include "host/vector.h"

// The colour bomb: strikes every chip of its colour. It never goes off in the board event of its
// birth. Destroyed, it holds the board still for 0.1 s and is removed.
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
    void Awake() override;
};
