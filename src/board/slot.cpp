/*
 * Holds what one cell owns and how it connects: its chip through SlotForChip, its blocker, its
 * jelly and its links to straight and diagonal neighbours. The builder sets x and y, Initialize
 * links the neighbours, and SetWall later cuts links again.
 */
#include "board/slot.h"

#include <string>

#include "board/block_interface.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/jelly.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/utils.h"

void Slot::OnCreate() {
    slotForChip = GetBehaviour<SlotForChip>();
    slotGravity = GetBehaviour<SlotGravity>();
    CellsVersion::Touch();
}

std::string Slot::Key(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }

std::string Slot::ObjectName(int x, int y) { return "Slot_" + Key(x, y); }

void Slot::SetNear(Side d, Slot* s) {
    SlotGravity::BoardChanged();
    nearSlot[d] = s;
    const auto i = static_cast<std::size_t>(d);
    // Each link is kept twice, in the map and in this array by side number, so links should change
    // through SetNear alone.
    if (i < near_.size()) near_[i] = s;
}

void Slot::Initialize() {
    // A second run would restore links that walls have cut.
    if (initialized) return;
    for (Side d : Utils::allSides) SetNear(d, FieldAssistant::main ? FieldAssistant::main->GetNearSlot(x, y, d) : nullptr);
    for (Side d : Utils::straightSides) wallMask[d] = false;
    initialized = true;
}

void Slot::SetChip(Chip* c) {
    SlotForChip* holder = slotForChip.Get();
    if (!holder || !c) return;
    if (FieldAssistant::main && FieldAssistant::main->field) {
        Field& f = *FieldAssistant::main->field;
        if (f.GetSlot(x, y)) {
            // The grids take the chip's own id and powerId, which keeps the Field in step with the
            // board.
            f.chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = c->id;
            f.powerUps[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = c->powerId;
        }
    }
    holder->SetChip(c);
}

Chip* Slot::GetChip() const {
    SlotForChip* holder = slotForChip.Get();
    return holder ? holder->GetChip() : nullptr;
}

BlockInterface* Slot::GetBlock() const { return block.Get(); }
void Slot::SetBlock(BlockInterface* b) { block = b; }
Jelly* Slot::GetJelly() const { return jelly.Get(); }
void Slot::SetJelly(Jelly* j) { jelly = j; }

void Slot::CrushChip() {
    if (SlotForChip* holder = slotForChip.Get()) holder->CrushChip();
}

bool Slot::GetShadow() const {
    SlotGravity* g = slotGravity.Get();
    return g && g->shadow;
}

// Climbs the Top links: a chip three cells up counts if the cells up to it have gravity. A cell
// without gravity ends the search before its chip is looked at.
bool Slot::GetChipShadow() const {
    for (Slot* s = (*this)[Side::Top]; s; s = (*s)[Side::Top]) {
        if (!s->gravity) return false;
        SlotGravity::NoteRead(s);
        if (s->GetChip()) return true;
    }
    return false;
}

void Slot::CutLink(Side d) {
    auto it = nearSlot.find(d);
    if (it == nearSlot.end()) return;
    // The neighbour's link back is cut too, so neither cell leads to the other.
    if (Slot* other = it->second.Get()) other->SetNear(Utils::MirrorSide(d), nullptr);
    SetNear(d, nullptr);
}

void Slot::SetWall(Side side) {
    wallMask[side] = true;
    auto wall = [this](Side d) {
        auto it = wallMask.find(d);
        return it != wallMask.end() && it->second;
    };
    // Marks add up over calls: a Top wall alone leaves the diagonals open, and a Left wall added
    // later closes the top-left one.
    for (Side d : Utils::straightSides)
        if (wall(d)) CutLink(d);
    // A diagonal closes only where two walls of this cell meet in its corner.
    for (Side d : Utils::slantedSides)
        if (wall(Utils::SideHorizontal(d)) && wall(Utils::SideVertical(d))) CutLink(d);
}
