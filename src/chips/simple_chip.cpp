/*
 * Labels its chip as a plain one and leaves the whole destruction to the shared pop.
 */
#include "chips/simple_chip.h"

#include "chips/chip.h"

void SimpleChip::OnCreate() {
    PoppingChip::OnCreate();
    if (Chip* c = chip.Get()) c->chipType = "SimpleChip";
}

host::Task SimpleChip::DestroyChipFunction() { return Pop(0.1f, 720.0f, true, true); }
