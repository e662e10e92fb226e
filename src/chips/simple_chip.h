#pragma once

#include "chips/popping_chip.h"

// The ordinary coloured chip. Destroyed, it pops after a pause of 0.1 s, spinning fast, and its
// object goes once it has fallen off the screen.
class SimpleChip : public host::Cloneable<SimpleChip, PoppingChip> {
public:
    host::Task DestroyChipFunction() override;

protected:
    void OnCreate() override;
};
