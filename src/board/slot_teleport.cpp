#include "board/slot_teleport.h"

#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/level_profile.h"
#include "host/clock.h"
#include "input/animation_assistant.h"

int2 SlotTeleport::ConvertIDtoPosition(int teleportID) {
    const int row = (teleportID - 1) / 12;
    const int height = LevelProfile::main ? LevelProfile::main->height : 0;
    return {teleportID - 1 - 12 * row, height - 1 - row};
}

void SlotTeleport::OnCreate() {
    if (SlotForChip* holder = GetBehaviour<SlotForChip>()) holder->teleport = this;
}

void SlotTeleport::OnFirstFrame() {
    slot = GetBehaviour<Slot>();
    Initialize();
}

void SlotTeleport::Initialize() {
    if (!FieldAssistant::main) return;
    const int2 p = ConvertIDtoPosition(targetID);
    target = FieldAssistant::main->GetSlot(p.x, p.y);
    Slot* to = target.Get();
    if (!to) return;
    to->teleportTarget = true;
    if (SlotForChip* into = to->slotForChip.Get(); into && !into->feeder) into->feeder = this;

    if (ContentAssistant* content = ContentAssistant::main) {
        const float s = sceneObject()->localScale().y;
        if (host::SceneObject* mark = content->GetItem("ShineEffect")) {
            mark->SetParent(sceneObject(), true);
            mark->SetPosition(sceneObject()->position() - host::Vector3(0, s / 2.7f, 0));
            mark->SetLocalAngles({180, 0, 0});
        }
        if (host::SceneObject* mark = content->GetItem("ShineEffect")) {
            mark->SetParent(to->sceneObject(), true);
            mark->SetPosition(to->sceneObject()->position() + host::Vector3(0, s / 2.7f, 0));
        }
    }
    // Cells start in no fixed order, so a cell below the target may have shaded itself before
    // the target was marked; shading the board again once it is marked makes the order moot.
    SlotGravity::Reshading();
}

void SlotTeleport::OnFrame() {
    SlotGravity::SettleRestingDraws(CreationSerial());
    Slot* self = slot.Get();
    Slot* to = target.Get();
    if (!self || !to || !SlotGravity::GateOpen()) return;
    Chip* chip = self->GetChip();
    if (!chip) {
        // Nothing to send until a chip comes in (SlotForChip::NoteFill).
        if (SlotGravity::sleepAtRest && self->slotForChip.Get() && self->slotForChip->teleport.Get() == this) SleepFrames();
        return;
    }
    if (to->GetChip()) {
        // Nothing to send until the target empties (SlotForChip::NoteFill).
        if (SlotGravity::sleepAtRest && to->slotForChip.Get() && to->slotForChip->feeder.Get() == this) SleepFrames();
        return;
    }
    if (self->GetBlock()) return;
    if (chip->sceneObject()->position() != sceneObject()->position() || to->GetBlock()) return;
    if (host::Clock::time() < lastTime + delay) return;
    lastTime = host::Clock::time();
    Send(chip, to);
}

void SlotTeleport::Send(Chip* chip, Slot* to) {
    if (AnimationAssistant::main) {
        AnimationAssistant::main->TeleportChip(chip, to);
        return;
    }
    // Without the animation controller (a bare board) the chip jumps straight into the target.
    to->SetChip(chip);
    chip->sceneObject()->SetPosition(to->sceneObject()->position());
    chip->Moved();
}
