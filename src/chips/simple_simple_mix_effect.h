#pragma once

#include "chips/bomb_mix_effect.h"

// Two area bombs mixed: every cell within distance 3 of the centre is cleared at once, with one
// strong explosion.
class SimpleSimpleMixEffect : public host::Cloneable<SimpleSimpleMixEffect, BombMixEffect> {
public:
    // The centre cell.
    int sx = 0;
    int sy = 0;

    host::Task MixEffect() override;
    // Whether (x, y) lies within straight-line distance 3 of the centre.
    bool CheckTarget(int x, int y) const;
};
