#pragma once

#include "host/object.h"

// Gives the board its checkerboard: on the first frame a cell whose x + y is odd takes the
// lighter twin of the cell art.
class SlotLook : public host::Cloneable<SlotLook> {
protected:
    void OnFirstFrame() override;
};
