#pragma once

#include "chips/popping_chip.h"

// The sugar drop of the sugar-drop target. Bombs pass it by (its template keeps the chip not
// destroyable); once it rests on a sugar exit it counts towards the target and pops, after a
// longer pause and with a gentler spin than a plain chip. Its object stays below the board.
class SugarChip : public host::Cloneable<SugarChip, PoppingChip> {
public:
    host::Task DestroyChipFunction() override;

protected:
    void OnCreate() override;
    // Collects the drop when it rests on a sugar exit and no swap is running.
    void OnFrame() override;
};
