#include "board/slot_gravity.h"

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "host/random.h"
#include "session/session_assistant.h"

void SlotGravity::OnCreate() {
    restEpoch_ = 0;  // a copy starts with no answer of its own
    slot = GetBehaviour<Slot>();
    slotForChip = GetBehaviour<SlotForChip>();
}

void SlotGravity::OnFirstFrame() { Shading(); }

void SlotGravity::OnFrame() {
    if (restEpoch_ == boardEpoch) {
        // Nothing the reaction reads has changed since it found this chip at rest: the same
        // chip is held, so only the gate and the chip's place decide whether the draw happens.
        if (restDraws_ && GateOpen() && restChip_->sceneObject()->position() == sceneObject()->position())
            host::Random::Value();
        return;
    }
    GravityReaction();
}

bool SlotGravity::ReceiveMessage(std::string_view message) {
    if (message != "GravityReaction") return false;
    GravityReaction();
    return true;
}

bool SlotGravity::GateOpen() { return SessionAssistant::main && SessionAssistant::main->CanIGravity(); }

void SlotGravity::Shading() {
    Slot* self = slot.Get();
    FieldAssistant* fa = FieldAssistant::main;
    if (!self || !fa) return;
    BoardChanged();
    const int top = FieldAssistant::height();
    for (int yy = self->y; yy < top; ++yy) {
        Slot* s = fa->GetSlot(self->x, yy);
        if (!s) break;
        // A source is checked before gravity: a generator or teleport target lights itself.
        if (!s->GetBlock() && (s->generator || s->teleportTarget)) {
            shadow = false;
            return;
        }
        if (!s->gravity) break;
        if (!(*s)[Side::Top]) break;
    }
    shadow = true;
}

void SlotGravity::Reshading() {
    FieldAssistant* fa = FieldAssistant::main;
    if (!fa) return;
    // Disabled gravity behaviours (under a branch) are shaded too: neighbours read them.
    for (auto& [key, ref] : fa->slots)
        if (Slot* s = ref.Get())
            if (SlotGravity* g = s->slotGravity.Get()) g->Shading();
}

void SlotGravity::GravityReaction() {
    if (!GateOpen()) return;
    Slot* self = slot.Get();
    SlotForChip* holder = slotForChip.Get();
    if (!self || !holder) return;
    chip = holder->GetChip();
    Chip* c = chip.Get();
    if (!c) return;
    if (c->sceneObject()->position() != sceneObject()->position()) return;
    if (restEpoch_ == boardEpoch) {
        if (restDraws_) host::Random::Value();
        return;
    }
    const std::uint64_t epoch = boardEpoch;
    Slot* below = (*self)[Side::Bottom];
    if (!below || !below->gravity || !self->gravity) {
        restEpoch_ = epoch;
        restDraws_ = false;
        restChip_ = c;
        return;
    }
    if (below->GetChip()) {
        // Both sides are tried; when both succeed the second wins, so either side is taken
        // with probability one half.
        if (host::Random::Value() > 0.5f) {
            SlideLeft();
            SlideRight();
        } else {
            SlideRight();
            SlideLeft();
        }
        if (boardEpoch == epoch) {  // neither slide moved the chip
            restEpoch_ = epoch;
            restDraws_ = true;
            restChip_ = c;
        }
        return;
    }
    below->SetChip(c);
}

void SlotGravity::SlideLeft() { Slide(-1); }

void SlotGravity::SlideRight() { Slide(1); }

void SlotGravity::Slide(int dx) {
    Slot* self = slot.Get();
    Chip* c = chip.Get();
    if (!self || !c) return;
    const Side diagonal = dx < 0 ? Side::BottomLeft : Side::BottomRight;
    const Side side = dx < 0 ? Side::Left : Side::Right;
    Slot* d = (*self)[diagonal];
    if (!d || !d->gravity) return;
    Slot* below = (*self)[Side::Bottom];
    Slot* beside = (*self)[side];
    const bool open = (below && (*below)[side]) || (beside && (*beside)[Side::Bottom]);
    if (!open) return;
    if (d->GetChip()) return;
    if (!d->GetShadow()) return;
    if (d->GetChipShadow()) return;
    d->SetChip(c);
}
