/*
 * Fills a source's empty cell with a new chip: a sugar chip while the session still asks for them,
 * otherwise a simple chip or a stone by chance. Creation marks the cell as a source and registers
 * with its holder, whose NoteFill wakes the source once the cell empties.
 */
#include "board/slot_generator.h"

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "core/level_profile.h"
#include "host/random.h"
#include "host/clock.h"
#include "session/session_assistant.h"

void SlotGenerator::OnCreate() {
    slot = GetBehaviour<Slot>();
    slotForChip = GetBehaviour<SlotForChip>();
    if (Slot* s = slot.Get()) s->generator = true;
    if (SlotForChip* holder = slotForChip.Get()) holder->generator = this;
}

void SlotGenerator::Wake() { WakeFrames(); }

void SlotGenerator::OnFrame() {
    // Comes before the draw below, so that sleeping cells created earlier take their random
    // numbers first, as they would awake.
    SlotGravity::SettleRestingDraws(CreationSerial());
    SlotForChip* holder = slotForChip.Get();
    if (!holder) return;
    if (holder->GetChip()) {
        if (SlotGravity::sleepAtRest) SleepFrames();  // until the chip goes: SlotForChip::NoteFill
        return;
    }
    Slot* s = slot.Get();
    if (!s || !FieldAssistant::main) return;
    if (!SlotGravity::GateOpen() || s->GetBlock()) return;
    // `lastTime` starts at -10, so with a delay of 0.15 the first chip may come at time 0.
    if (host::Clock::time() < lastTime + delay) return;
    lastTime = host::Clock::time();

    SessionAssistant* session = SessionAssistant::main;
    FieldAssistant* fa = FieldAssistant::main;
    const host::Vector3 position = sceneObject()->position() + host::Vector3(0, 0.2f, 0);
    if (session->creatingSugarTask <= 0 || session->firstChipGeneration) {
        const float portion = LevelProfile::main ? LevelProfile::main->stonePortion : 0.0f;
        // With a portion of 0.25, a draw of 0.6 gives a simple chip and 0.2 a stone.
        if (host::Random::Value() > portion) fa->GetNewSimpleChip(s->x, s->y, position);
        else fa->GetNewStone(s->x, s->y, position);
    } else {
        fa->GetSugarChip(s->x, s->y, position);
        session->creatingSugarTask -= 1;
    }
}
