/*
 * Keeps weeds on the board: a weed turns off its cell's gravity, goes at the first hit that
 * counts, and spreads when Grow is called. Initialize enters it in the shared list from which Grow
 * gathers its candidates, and Forget takes it out on a hit or on destruction.
 */
#include "board/weed.h"

#include <algorithm>

#include "board/board_effects.h"
#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/utils.h"
#include "host/random.h"
#include "session/session_assistant.h"

void Weed::OnFirstFrame() { sceneObject()->SetLocalAngles({0, 0, host::Random::Range(0.0f, 360.0f)}); }

void Weed::Initialize() {
    if (Slot* s = slot.Get()) {
        s->gravity = false;
        SlotGravity::BoardChanged();
    }
    eventCountBorn = CurrentEvent();
    all.push_back(this);
}

void Weed::Forget() {
    // Also drops references whose weed is already gone. Finding nothing to erase is fine, so a
    // crushed weed can come here again from OnDestroyed.
    std::erase_if(all, [this](const host::Ref<Weed>& w) { return !w || w.Get() == this; });
}

void Weed::OnDestroyed() { Forget(); }

void Weed::BlockCrush() {
    const int event = CurrentEvent();
    // A weed born at event 7 ignores hits while the counter still reads 7, and destroying stops a
    // second hit during removal.
    if (eventCountBorn == event || destroying) return;
    if (SessionAssistant::main) lastSwapWithCrush = SessionAssistant::main->swapEvent;
    destroying = true;
    eventCountBorn = event;
    // A weed being removed no longer spreads.
    Forget();
    BoardEffects::Effect("WeedCrush", sceneObject()->position());
    Remove(0);
}

void Weed::Grow() {
    std::vector<host::Ref<Slot>> candidates;
    const auto weeds = all;
    for (const auto& ref : weeds) {
        Weed* w = ref.Get();
        if (!w || w->destroying) continue;
        Slot* s = w->slot.Get();
        if (!s) continue;
        for (Side d : Utils::straightSides) {
            Slot* n = (*s)[d];
            if (!n || n->GetBlock()) continue;
            if (Chip* c = n->GetChip(); c && c->chipType == "SugarChip") continue;
            // A cell beside two weeds is entered twice, which doubles its chance in the draw.
            candidates.emplace_back(n);
        }
    }
    if (candidates.empty() || !ContentAssistant::main) return;

    Slot* cell = candidates[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(candidates.size())))];
    if (Chip* c = cell->GetChip()) c->HideChip();

    host::SceneObject* go = ContentAssistant::main->GetItem("Weed");
    Weed* weed = go ? go->GetBehaviour<Weed>() : nullptr;
    if (!weed) return;
    go->SetPosition(cell->sceneObject()->position());
    go->SetName("New_Weed");
    go->SetParent(cell->sceneObject(), true);
    cell->SetBlock(weed);
    // Must be set before Initialize, which turns off the cell's gravity through slot.
    weed->slot = cell;
    weed->Initialize();
    FieldAssistant::SetBlockCode(cell->x, cell->y, 4);

    BoardEffects::Sound("Weed1", 1.0f);
    BoardEffects::Effect("WeedCrush", go->position());
    SlotGravity::Reshading();
}
