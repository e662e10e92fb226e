#pragma once

#include <cstdint>
#include <string_view>

#include "host/object.h"

class Chip;
class Slot;
class SlotForChip;

// Falling on one cell: hands the cell's resting chip to the cell below, or diagonally into a
// shadowed cell that nothing above will fill.
class SlotGravity : public host::Cloneable<SlotGravity> {
public:
    host::Ref<Slot> slot;
    host::Ref<SlotForChip> slotForChip;
    // The chip being examined.
    host::Ref<Chip> chip;
    // No straight fall from a chip source reaches this cell.
    bool shadow = false;

    // Recomputes `shadow` by walking up the cell's column.
    void Shading();
    // Shading of every cell of the board.
    static void Reshading();
    // Moves the resting chip down, or diagonally when the cell below is full.
    void GravityReaction();
    void SlideLeft();
    void SlideRight();

    // Whether falls, slides, generation and teleports may act now (the session's gate).
    static bool GateOpen();
    // To be called whenever something a resting chip's fall or slide reads may have changed:
    // a chip put into or taken from a cell, a chip destroyed, a cell's gravity, shadow or links.
    // The match analysis keeps its last empty answer by this epoch too, so the writes of what
    // it reads raise it as well: a chip's `destroing` flag, its kind.
    static void BoardChanged() { ++boardEpoch; }
    // Raised by every BoardChanged.
    static std::uint64_t BoardEpoch() { return boardEpoch; }

    bool ReceiveMessage(std::string_view message) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The diagonal move to the lower-left (dx -1) or lower-right (dx +1) cell.
    void Slide(int dx);

    static inline std::uint64_t boardEpoch = 1;
    // At `restEpoch_` the reaction found this cell's chip at rest with nowhere to go, having
    // drawn a random number (`restDraws_`) to pick the side of a slide. A settled board asks
    // every frame; until the board changes the answer is the same, and so is the draw.
    std::uint64_t restEpoch_ = 0;
    bool restDraws_ = false;
    // The chip held at `restEpoch_`; destroying a chip or taking it out of its cell moves the
    // epoch on, so while the epoch stands this is the live held chip.
    Chip* restChip_ = nullptr;
};
