#pragma once

#include <array>
#include <map>

#include "board/cells_version.h"
#include "core/side.h"
#include "host/object.h"

class BlockInterface;
class Chip;
class Jelly;
class SlotForChip;
class SlotGravity;

// One cell of the board: its coordinates, its links to the neighbouring cells (cut by walls),
// its walls, and the jelly and blocker lying on it.
class Slot : public host::Cloneable<Slot> {
public:
    // Chips may fall into, out of and through this cell; a standing blocker clears it. A
    // change in play is followed by SlotGravity::BoardChanged().
    bool gravity = true;
    bool generator = false;
    bool teleportTarget = false;
    host::Ref<Jelly> jelly;
    host::Ref<BlockInterface> block;
    bool initialized = false;
    int x = 0;
    int y = 0;
    // The neighbouring cell in each of the eight directions, none where there is no cell or a
    // wall cut the link. Written by Initialize and SetWall only, which keep `near_` in step.
    std::map<Side, host::Ref<Slot>> nearSlot;
    // A wall on each straight side.
    std::map<Side, bool> wallMask;
    host::Ref<SlotForChip> slotForChip;
    host::Ref<SlotGravity> slotGravity;
    bool sugarDropSlot = false;

    // The linked neighbour on side `d`, or nullptr.
    Slot* operator[](Side d) const;

    // Links the neighbours by grid position; only the first call does anything.
    void Initialize();
    // Puts `c` into this cell's holder and records its colour and power in the field.
    void SetChip(Chip* c);
    Chip* GetChip() const;
    BlockInterface* GetBlock() const;
    void SetBlock(BlockInterface* b);
    Jelly* GetJelly() const;
    void SetJelly(Jelly* j);
    // Destroys the held chip through the holder; nothing when the cell is empty.
    void CrushChip();
    // Whether no straight fall from a chip source reaches this cell.
    bool GetShadow() const;
    // Whether a chip stands somewhere above this cell in its falling column.
    bool GetChipShadow() const;
    // Marks a wall on `side` and cuts the links it closes, on both ends.
    void SetWall(Side side);

    // "Slot_" + x + "x" + y: the object name of cell (x, y).
    static std::string ObjectName(int x, int y);
    // x + "x" + y: the key of cell (x, y) in the board's slot map.
    static std::string Key(int x, int y);

protected:
    void OnCreate() override;

private:
    void CutLink(Side d);
    void SetNear(Side d, Slot* s);

    // nearSlot by side index: falls read the links of every cell every frame.
    std::array<host::Ref<Slot>, 9> near_{};
    // Tells the match analysis' kept grid that the cells changed.
    CellsVersion cellsVersion_;
};

inline Slot* Slot::operator[](Side d) const {
    const auto i = static_cast<std::size_t>(d);
    return i < near_.size() ? near_[i].Get() : nullptr;
}
