#pragma once

#include "core/int2.h"
#include "host/object.h"

class Chip;
class Slot;

// A cell that sends its resting chip to a paired target cell elsewhere on the board, at most
// one every `delay` seconds of game time.
class SlotTeleport : public host::Cloneable<SlotTeleport> {
public:
    host::Ref<Slot> target;
    host::Ref<Slot> slot;
    // Teleport code: 1 + the profile index of the target cell.
    int targetID = 0;
    float lastTime = -10.0f;
    float delay = 0.15f;

    // Board coordinates of a teleport code's target on the current level.
    static int2 ConvertIDtoPosition(int teleportID);
    // Finds and marks the target and puts a shine mark on both ends.
    void Initialize();
    // Back on the frame pass: a chip came into the cell. A teleport waits off it while its
    // cell is empty.
    void Wake() { WakeFrames(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Moves the chip into the target cell, animated when the animation controller exists.
    static void Send(Chip* chip, Slot* to);
};
