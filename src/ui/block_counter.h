#pragma once

#include "ui/cell_counter.h"

// Blocks: on the level (IsLevelTarget, from the profile's cells) or left on the board, refreshed
// at most every 0.3 s of real time.
class BlockCounter : public host::Cloneable<BlockCounter, CellCounter> {
protected:
    long LevelCount(const LevelProfile& profile) const override;
    long BoardCount() const override;
};
