#pragma once

#include "chips/bomb_mix_effect.h"

// An area bomb mixed with a cross bomb: a row band and a column band three cells wide clear
// the board one ring every 0.05 s, out to distance 11, with explosion waves along the centre
// lines.
class SimpleCrossMixEffect : public host::Cloneable<SimpleCrossMixEffect, BombMixEffect> {
public:
    host::Task MixEffect() override;

private:
    // Knocks the chips around cell (x, y), if that cell exists.
    static void Wave(int x, int y);
};
