/*
 * Moves chips into and out of a cell's holder and passes the change on. SetChip rewrites both
 * holders and the field's chip grid; it and CrushChip then go through NoteFill, which updates the
 * fill bit the falls read and wakes the source or teleports waiting on it. A holder takes its
 * place in the fill record at creation and gives it back when destroyed.
 */
#include "board/slot_for_chip.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "chips/chip.h"
#include "session/match_analysis.h"

namespace {

void RecordChip(const Slot* s, int id) {
    if (!s || !FieldAssistant::main || !FieldAssistant::main->field) return;
    Field& f = *FieldAssistant::main->field;
    if (!f.GetSlot(s->x, s->y)) return;
    f.chips[static_cast<std::size_t>(s->x)][static_cast<std::size_t>(s->y)] = id;
}

}  // namespace

void SlotForChip::OnCreate() {
    slot = GetBehaviour<Slot>();
    occupancyIndex_ = SlotGravity::TakeOccupancyIndex();
    NoteFill();
}

void SlotForChip::OnDestroyed() {
    SlotGravity::ReleaseOccupancyIndex(occupancyIndex_);
    // With -1 a late NoteFill counts as a board change instead of writing the bit of the next
    // holder to take this index.
    occupancyIndex_ = -1;
}

Slot* SlotForChip::operator[](Side d) const {
    Slot* s = slot.Get();
    return s ? (*s)[d] : nullptr;
}

void SlotForChip::SetChip(Chip* c) {
    if (!c) return;
    Chip* held = chip.Get();
    if (held && held != c) {
        // In a swap the displaced chip is placed next: with its old link kept, that call would
        // take this holder for its previous one and empty it, though it holds `c` by then.
        held->parentSlot = nullptr;
        held->Wake();
    }
    chip = c;
    c->sceneObject()->SetParent(sceneObject(), true);
    SlotForChip* previous = c->parentSlot.Get();
    if (previous && previous != this) {
        previous->chip = nullptr;
        RecordChip(previous->slot.Get(), -1);
        previous->NoteFill();
    }
    c->parentSlot = this;
    RecordChip(slot.Get(), c->id);
    NoteFill();
    c->Wake();  // it falls towards its new cell
    ChipMoved();
}

void SlotForChip::NoteFill(bool full) {
    SlotGravity::SetOccupied(occupancyIndex_, full, !gravity_ || gravity_->DrawsAsleep(), gravity_);
    if (!full) {
        if (SlotGenerator* g = generator.Get()) g->Wake();
        if (SlotTeleport* t = feeder.Get()) t->Wake();
    } else if (SlotTeleport* t = teleport.Get()) {
        t->Wake();
    }
}

void SlotForChip::CrushChip() {
    Chip* c = chip.Get();
    if (!c) return;
    c->DestroyChip();
    // A chip on a blocked cell (the blocker took the hit) or one that cannot be destroyed stays
    // where it is; forgetting it would leave it in the cell unseen.
    if (c->destroing) {
        chip = nullptr;
        NoteFill();
    }
}

std::optional<Solution> SlotForChip::MatchAnaliz() const { return MatchAnalysis::Analiz(this); }
