#include "board/slot_for_chip.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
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

void SlotForChip::OnCreate() { slot = GetBehaviour<Slot>(); }

Slot* SlotForChip::operator[](Side d) const {
    Slot* s = slot.Get();
    return s ? (*s)[d] : nullptr;
}

void SlotForChip::SetChip(Chip* c) {
    if (!c) return;
    SlotGravity::BoardChanged();
    Chip* held = chip.Get();
    if (held && held != c) held->parentSlot = nullptr;
    chip = c;
    c->sceneObject()->SetParent(sceneObject(), true);
    SlotForChip* previous = c->parentSlot.Get();
    if (previous && previous != this) {
        previous->chip = nullptr;
        RecordChip(previous->slot.Get(), -1);
    }
    c->parentSlot = this;
    RecordChip(slot.Get(), c->id);
}

void SlotForChip::CrushChip() {
    Chip* c = chip.Get();
    if (!c) return;
    c->DestroyChip();
    // A chip on a blocked cell (the blocker took the hit) or one that cannot be destroyed stays
    // where it is; forgetting it would leave it in the cell unseen.
    if (c->destroing) {
        chip = nullptr;
        SlotGravity::BoardChanged();
    }
}

std::optional<Solution> SlotForChip::MatchAnaliz() const { return MatchAnalysis::Analiz(this); }
