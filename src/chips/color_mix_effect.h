#pragma once

#include <vector>

#include "chips/bomb_mix_effect.h"
#include "core/powerup.h"

class SlotForChip;

// A colour bomb mixed with any bomb: one plain chip of every colour on the board becomes a
// power-up of `targetBomb`'s kind, marked by a lightning, and those power-ups are then set off
// one after the other.
class ColorMixEffect : public host::Cloneable<ColorMixEffect, BombMixEffect> {
public:
    // The kind of power-up made of the chosen chips; set on the template.
    Powerup targetBomb = Powerup::SimpleBomb;
    // The cells of the chosen chips, one per colour present, in colour order.
    std::vector<host::Ref<SlotForChip>> target;

    host::Task MixEffect() override;

private:
    // One holder of a plain chip per colour on the board, chosen at random within its colour.
    static std::vector<host::Ref<SlotForChip>> ChooseTargets();
};
