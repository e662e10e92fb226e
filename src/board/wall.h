#pragma once

#include "host/object.h"

// A wall between two cells: horizontal (h) between (x, y) and (x, y + 1), vertical between
// (x, y) and (x + 1, y). It exists only as the two cut links of the cells it separates.
class Wall : public host::Cloneable<Wall> {
public:
    int x = 4;
    int y = 3;
    bool h = false;

    // Cuts the links between the two cells; a wall that does not stand between two existing
    // cells removes itself.
    void Initialize();
};
