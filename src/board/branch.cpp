/*
 * Holds a cell's chip by switching off both the cell's gravity flag and its SlotGravity behaviour;
 * Remove restores the flag, OnDestroyed the behaviour.
 */
#include "board/branch.h"

#include "board/board_effects.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "host/random.h"

void Branch::OnFirstFrame() { sceneObject()->SetLocalAngles({0, 0, host::Random::Range(0.0f, 360.0f)}); }

void Branch::Initialize() {
    Slot* s = slot.Get();
    if (!s) return;
    // Kept by the branch itself, so OnDestroyed can reach it without going through the cell.
    gravity = s->slotGravity.Get();
    s->gravity = false;
    SlotGravity::BoardChanged();
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(false);
    eventCountBorn = CurrentEvent();
}

void Branch::BlockCrush() {
    if (sceneObject()->IsDestroyPending()) return;
    const int event = CurrentEvent();
    if (eventCountBorn == event) return;
    eventCountBorn = event;
    BoardEffects::Effect("BranchCrush", sceneObject()->position());
    Remove(0);
}

void Branch::OnDestroyed() {
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}
