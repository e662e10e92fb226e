#pragma once

#include "chips/bomb_mix_effect.h"

// Two cross bombs mixed: eight rays from the centre (the row, the column and both diagonals)
// clear the board one ring every 0.05 s, out to distance 11.
class CrossCrossMixEffect : public host::Cloneable<CrossCrossMixEffect, BombMixEffect> {
public:
    // The centre cell.
    int sx = 0;
    int sy = 0;

    host::Task MixEffect() override;
    // Whether (x, y) lies on one of the centre's lines: its row, its column or a diagonal.
    bool CheckTarget(int x, int y) const;
};
