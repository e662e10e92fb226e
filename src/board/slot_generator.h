#pragma once

#include "host/object.h"

class Slot;
class SlotForChip;

// A chip source: drops a new chip into its empty cell, at most one every `delay` seconds of
// game time.
class SlotGenerator : public host::Cloneable<SlotGenerator> {
public:
    host::Ref<Slot> slot;
    host::Ref<SlotForChip> slotForChip;
    float lastTime = -10.0f;
    float delay = 0.15f;

    // Back on the frame pass: the cell's chip went. A source waits off it while its cell is full.
    void Wake();

protected:
    void OnCreate() override;
    void OnFrame() override;
};
