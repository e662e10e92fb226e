#pragma once

#include "chips/chip_kind.h"

// The stone: carries the kind name of a plain chip but no colour, so it never matches. Matches
// beside it and blasts destroy it: it shrinks and leaves a crumble effect behind.
class StoneChip : public host::Cloneable<StoneChip, ChipKind> {
public:
    host::Task DestroyChipFunction() override;

protected:
    void OnCreate() override;
};
