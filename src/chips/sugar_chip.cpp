#include "chips/sugar_chip.h"

#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"

void SugarChip::OnCreate() {
    PoppingChip::OnCreate();
    if (Chip* c = chip.Get()) c->chipType = "SugarChip";
}

void SugarChip::OnFrame() {
    Chip* c = chip.Get();
    if (!c || c->destroing || c->move) return;
    SlotForChip* holder = c->parentSlot.Get();
    Slot* cell = holder ? holder->slot.Get() : nullptr;
    if (!cell || !cell->sugarDropSlot) return;
    if (AnimationAssistant::main && AnimationAssistant::main->swaping) return;

    c->destroyable = true;
    c->DestroyChip();
    // Counted only once its destruction has begun: a drop whose cell carried a blocker would
    // stay and be counted again in every frame.
    if (c->destroing && SessionAssistant::main) SessionAssistant::main->targetSugarDropsCount -= 1;
}

host::Task SugarChip::DestroyChipFunction() { return Pop(0.2f, 30.0f, false, false); }
