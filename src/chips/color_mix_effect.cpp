/*
 * Turns one random plain chip of each colour present into a power-up, then sets these off one
 * after another. The chosen holders, not their chips, are kept in `target`, because placing a
 * power-up changes what a cell holds. Both loops follow that list in order while the board is
 * held, and the effect removes itself at the end.
 */
#include "chips/color_mix_effect.h"

#include <array>
#include <cstddef>

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "chips/lightning.h"
#include "chips/simple_chip.h"
#include "host/random.h"
#include "session/session_assistant.h"

std::vector<host::Ref<SlotForChip>> ColorMixEffect::ChooseTargets() {
    std::array<std::vector<SlotForChip*>, 6> byColour;
    for (SimpleChip* kind : host::Scene::FindAll<SimpleChip>()) {
        Chip* c = kind->chip.Get();
        if (!c || c->destroing || !c->parentSlot || c->id < 0 || c->id > 5) continue;
        byColour[static_cast<std::size_t>(c->id)].push_back(c->parentSlot.Get());
    }
    std::vector<host::Ref<SlotForChip>> chosen;
    for (const auto& group : byColour) {
        if (group.empty()) continue;
        // Empty groups were skipped above, so there is at least one index to pick; a group of
        // three offers 0 to 2.
        const int pick = host::Random::Range(0, static_cast<int>(group.size()));
        chosen.emplace_back(group[static_cast<std::size_t>(pick)]);
    }
    return chosen;
}

host::Task ColorMixEffect::MixEffect() {
    co_await Opening(true);
    int sx = -1;
    int sy = -1;
    CenterCell(sx, sy);
    AudioAssistant::Shot("ColorBombCrush");

    target = ChooseTargets();
    for (std::size_t i = 0; i < target.size(); ++i) {
        SlotForChip* holder = target[i].Get();
        Slot* cell = holder ? holder->slot.Get() : nullptr;
        if (cell && FieldAssistant::main) {
            if (Chip* bomb = FieldAssistant::main->AddPowerup(cell->x, cell->y, targetBomb)) holder->SetChip(bomb);
            // The lightning takes the colour of the list position, not of the chip.
            Lightning::CreateLightning(3, sceneObject(), holder->sceneObject(), Chip::colors[i]);
        }
        // The wait runs even for a holder that has gone. With six targets the routine takes 0.6 +
        // 0.3 + 1.2 + 0.4 = 2.5 seconds after the opening.
        co_await host::WaitSeconds{0.1f};
    }

    co_await host::WaitSeconds{0.3f};
    // The new power-ups carry the event of their making; one event later they may go off.
    if (SessionAssistant::main) SessionAssistant::main->EventCounter();

    for (const auto& t : target) {
        if (SlotForChip* holder = t.Get())
            if (Chip* c = holder->GetChip()) c->DestroyChip();
        co_await host::WaitSeconds{0.2f};
    }

    co_await host::WaitSeconds{0.4f};
    ReleaseBoard();
    if (FieldAssistant* fa = FieldAssistant::main) {
        fa->BlockCrush(sx, sy, false);
        fa->JellyCrush(sx, sy);
    }
    // The lock must be cleared first, since the destroy function does nothing while it is set.
    destroingLock = false;
    DestroyChipFunction();
}
