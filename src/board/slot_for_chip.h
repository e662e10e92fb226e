#pragma once

#include <optional>

#include "board/cells_version.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/side.h"
#include "host/object.h"
#include "session/solution.h"

class Slot;
class SlotGenerator;
class SlotTeleport;

// The holder of a cell's chip. Holder and chip point at each other (the chip's parentSlot);
// a chip is in at most one holder.
class SlotForChip : public host::Cloneable<SlotForChip> {
public:
    host::Ref<Chip> chip;
    host::Ref<Slot> slot;
    // The chip source on this cell, if any: it waits off the frame pass while the cell is full.
    host::Ref<SlotGenerator> generator;
    // The teleport on this cell, if any: it waits off the frame pass while the cell is empty.
    host::Ref<SlotTeleport> teleport;
    // The teleport that sends its chips into this cell, if any: it waits off the frame pass
    // while this cell is full.
    host::Ref<SlotTeleport> feeder;

    // The linked neighbour of this cell on side `d`, or nullptr.
    Slot* operator[](Side d) const;

    Chip* GetChip() const { return chip.Get(); }
    // Moves `c` into this holder: a chip held before loses its holder (it is not destroyed),
    // `c` leaves its old holder (whose chip grid entry becomes -1) and becomes a child of this
    // cell, keeping its place in the world.
    void SetChip(Chip* c);
    // Starts the destruction of the held chip and forgets it; nothing when empty. A chip that
    // is not being destroyed afterwards (its cell's blocker took the hit) stays held.
    void CrushChip();
    // The falls of this cell (the SlotGravity on this object, which lives as long as this).
    SlotGravity* gravity_ = nullptr;
    // A chip of this cell moved or came: the cell's falls look at it again.
    void ChipMoved() {
        if (gravity_) gravity_->ChipMayHaveArrived();
    }
    // This holder's place in the board's fill record, -1 for none.
    int OccupancyIndex() const { return occupancyIndex_; }
    // The match through this cell, or none.
    std::optional<Solution> MatchAnaliz() const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    friend class Chip;
    // Tells the falls whether this cell holds a chip now (`full`: as the holder reads), and
    // wakes a chip source or the feeding teleport of an emptied cell and a teleport on a filled
    // one.
    void NoteFill() { NoteFill(chip.Get() != nullptr); }
    void NoteFill(bool full);

    // This holder's place in the board's fill record (SlotGravity::SetOccupied).
    int occupancyIndex_ = -1;
    // Tells the match analysis' kept grid that the holders changed.
    CellsVersion cellsVersion_;
};
