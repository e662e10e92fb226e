#include "chips/chip.h"

#include "host/sprite_renderer.h"
#include "ui/game_settings.h"

#include <cmath>

#include "audio/audio_assistant.h"
#include "board/block_interface.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip_animation.h"
#include "core/utils.h"
#include "host/clock.h"
#include "session/session_assistant.h"

using host::Vector3;

namespace {

bool IsColour(int id) { return id >= 0 && id <= 5; }

// What sending "GravityReaction" to the cell's object does: its gravity is the one behaviour
// that answers it, unless it is on its way out.
void ReactGravity(host::SceneObject* cell) {
    if (SlotGravity* gravity = cell->GetBehaviour<SlotGravity>(); gravity && !gravity->IsDestroyPending())
        gravity->GravityReaction();
}

}  // namespace

void Chip::OnCreate() {
    move = true;
    velocity = 1;
    TakeGravity();
}

void Chip::OnDestroyed() {
    // The holder's reference reads as empty once this chip is gone.
    if (SlotForChip* holder = parentSlot.Get(); holder && holder->chip.Get() == this) holder->NoteFill(false);
    else SlotGravity::ChipGone();
    if (move) GiveGravityBack();
}

void Chip::TakeGravity() {
    SessionAssistant* s = SessionAssistant::main;
    if (!s) return;
    s->SetGravity(s->Gravity() + 1);
    gravityEpoch = s->counterEpoch;
}

void Chip::GiveGravityBack() {
    SessionAssistant* s = SessionAssistant::main;
    // A share taken before the session was last reset was already wiped by that reset.
    if (!s || gravityEpoch != s->counterEpoch) return;
    s->SetGravity(s->Gravity() - 1);
}

void Chip::LeaveGravity() {
    if (!move) return;
    move = false;
    GiveGravityBack();
}

void Chip::OnFrame() {
    if (destroing) {
        if (SlotGravity::sleepAtRest && !framesAsleep()) {  // a chip on its way out never moves by itself again
            SlotGravity::ChipRestChanged(this);
            SleepFrames();
        }
        return;
    }
    SessionAssistant* s = SessionAssistant::main;
    if (!s || !s->isPlaying) return;
    const float dt = host::Clock::frameTime();

    if (Knocked()) {
        ImpulseStep(dt);
        return;  // the knock-back owns the whole frame
    }
    if (s->CanIGravity() && (s->matching < 1 || move)) FallStep(dt);
    // Settled on its cell (or in none): nothing moves it until Wake.
    if (!move && !Knocked() && SlotGravity::sleepAtRest) {
        SlotForChip* holder = parentSlot.Get();
        if (!holder || sceneObject()->position() == holder->sceneObject()->position()) {
            SlotGravity::ChipRestChanged(this);
            SleepFrames();
        }
    }
}

bool Chip::Knocked() const {
    if (impulse.x == 0 && impulse.y == 0 && impulse.z == 0) return false;
    return impulse != Vector3::Zero() && (parentSlot || impulsParent.z != -1.0f);
}

void Chip::Wake() {
    if (SlotForChip* holder = parentSlot.Get()) holder->ChipMoved();
    if (!framesAsleep()) return;
    SlotGravity::ChipRestChanged(this);
    WakeFrames();
}

void Chip::Moved() {
    SlotForChip* holder = parentSlot.Get();
    if (!holder || !holder->gravity_ || !holder->gravity_->WaitsForItsChip()) return;
    if (sceneObject()->position() == holder->sceneObject()->position()) holder->ChipMoved();
}

void Chip::Knock(const Vector3& push) {
    impulse += push;
    Wake();
}

void Chip::ImpulseStep(float dt) {
    host::SceneObject* go = sceneObject();
    if (impulsParent.z == -1.0f) {
        // Only reached with a holder: the rest point is where the holder stands now.
        if (!move) TakeGravity();
        move = true;
        impulsParent = parentSlot->sceneObject()->position();
    }
    Vector3 p = go->position() + impulse * dt;
    p = p + (impulsParent - p) * dt;
    go->SetPosition(p);
    // With calmer motion the knock-back runs as always but the chip is drawn at rest.
    if (GameSettings::CalmMotion())
        if (auto* art = GetBehaviour<host::SpriteRenderer>()) art->drawOffset = impulsParent - p;

    impulse = impulse - impulse * dt;
    impulse = impulse - (p - impulsParent);
    impulse = impulse * (1 - 6 * dt);

    if ((p - impulsParent).Magnitude() >= 2 * dt || impulse.Magnitude() >= 2) return;

    impulse = Vector3::Zero();
    go->SetPosition(impulsParent);
    if (auto* art = GetBehaviour<host::SpriteRenderer>()) art->drawOffset = {};
    impulsParent.z = -1;
    if (move) {
        AudioAssistant::Shot("ChipHit");
        GiveGravityBack();
    }
    move = false;
}

void Chip::FallStep(float dt) {
    host::SceneObject* go = sceneObject();
    moveVector.x = 0;
    moveVector.y = 0;

    SlotForChip* holder = parentSlot.Get();
    if (holder && go->position() != holder->sceneObject()->position()) {
        if (!move) {
            move = true;
            TakeGravity();
            velocity = 2;  // every fall from rest starts at 2 units per second
        }
        velocity += acceleration * dt;
        if (velocity > velocityLimit) velocity = velocityLimit;

        Vector3 target = holder->sceneObject()->position();
        lastPosition = go->position();
        // Each axis snaps by itself once the next step would reach it, so the chip never
        // overshoots its cell.
        if (std::fabs(go->position().x - target.x) < velocity * dt) {
            zVector = go->position();
            zVector.x = target.x;
            go->SetPosition(zVector);
        }
        if (std::fabs(go->position().y - target.y) < velocity * dt) {
            zVector = go->position();
            zVector.y = target.y;
            go->SetPosition(zVector);
        }

        if (go->position() == target) {
            // Gravity may hand the chip on to a cell further down; a chip passing through a
            // cell then goes on from where it was, without stopping on it.
            ReactGravity(holder->sceneObject());
            holder = parentSlot.Get();
            if (holder) target = holder->sceneObject()->position();
            if (holder && go->position() != target) go->SetPosition(lastPosition);
        }

        const Vector3 pos = go->position();
        if (pos.x < target.x) moveVector.x = 10;
        else if (pos.x > target.x) moveVector.x = -10;
        if (pos.y < target.y) moveVector.y = 10;
        else if (pos.y > target.y) moveVector.y = -10;
        moveVector = moveVector.Normalized() * velocity;

        go->SetPosition(pos + moveVector * dt);
        return;
    }

    if (move) {
        velocity = 0;
        move = false;
        if (SessionAssistant* s = SessionAssistant::main) movementID = s->GetMovementID();
        AudioAssistant::Shot("ChipHit");
        GiveGravityBack();
    }
}

bool Chip::IsMatcheble() const {
    if (id < 0 || destroing) return false;
    SessionAssistant* s = SessionAssistant::main;
    if (!s || s->gravity == 0) return true;

    // Something moves on the board: only a settled chip counts.
    SlotForChip* holder = parentSlot.Get();
    if (!holder || move || velocity != 0) return false;
    if (sceneObject()->position() != holder->sceneObject()->position()) return false;

    // A straight neighbour about to receive a falling chip may still change the picture.
    for (Side side : Utils::straightSides) {
        Slot* near = (*holder)[side];
        if (near && near->gravity && !near->GetShadow() && !near->GetChip()) return false;
    }
    return true;
}

int Chip::GetPotencial(int i) {
    switch (i) {
        case 0: return 1;
        case 1: return 7;
        case 2: return 12;
        case 3: return 30;
        default: return 0;
    }
}

void Chip::Swap(Side side) {
    SlotForChip* holder = parentSlot.Get();
    if (!holder) return;
    Slot* near = (*holder)[side];
    if (!near) return;
    ChipAnimation::SwapTwoItem(this, near->GetChip());
}

void Chip::ParentRemove() {
    SlotForChip* holder = parentSlot.Get();
    if (!holder) return;
    holder->chip = nullptr;
    parentSlot = nullptr;
    holder->NoteFill();
}

void Chip::DestroyChip() {
    if (!destroyable || destroing) return;
    SlotForChip* holder = parentSlot.Get();
    Slot* cell = holder ? holder->slot.Get() : nullptr;
    if (BlockInterface* block = cell ? cell->block.Get() : nullptr) {
        block->BlockCrush();
        return;
    }
    destroing = true;
    SlotGravity::MatchesChanged();  // it no longer matches
    // A chip on its way out no longer moves towards a cell: a knock-back or fall it was in the
    // middle of stops holding the board now, however long its destruction plays.
    LeaveGravity();
    if (SessionAssistant* s = SessionAssistant::main; s && IsColour(id))
        s->countOfEachTargetCount[static_cast<std::size_t>(id)] -= 1;
    sceneObject()->Send("DestroyChipFunction", false);
}

void Chip::HideChip() {
    if (destroing) return;
    destroing = true;
    LeaveGravity();
    if (SessionAssistant* s = SessionAssistant::main; s && IsColour(id))
        s->countOfEachTargetCount[static_cast<std::size_t>(id)] -= 1;
    ParentRemove();
    host::SceneObject::DestroyNow(sceneObject());
}

void Chip::SetScore(float s) {
    if (!IsColour(id)) return;
    SessionAssistant* session = SessionAssistant::main;
    const int points = static_cast<int>(std::lround(s * static_cast<float>(SessionAssistant::scoreC)));
    if (session) session->score += points;
    ChipAnimation::ShowScore(points, sceneObject(), id);
}

void Chip::Flashing(int eventCount) { StartTask(FlashingUntil(eventCount)); }

host::Task Chip::FlashingUntil(int eventCount) {
    // With calmer motion the hint glows steadily; the clip is as long, so the hint ends on the
    // same frame either way.
    const char* clip = GameSettings::CalmMotion() ? "SteadyHint" : "Flashing";
    ChipAnimation::Play(sceneObject(), clip);
    // Until the session's next event; the scheduler reads the count in this task's place, each
    // time the count moves.
    co_await host::WaitWhile{[](const void* count) noexcept {
                                 return SessionAssistant::main &&
                                        SessionAssistant::main->eventCount == *static_cast<const int*>(count);
                             },
                             &eventCount, &SessionAssistant::eventMoved};
    // The task ends with its chip, so the chip still exists here; let the flash run to the
    // start of a cycle before stopping it.
    while (ChipAnimation::CycleTime(sceneObject(), clip) > 0.1f) co_await host::NextFrame{};
    ChipAnimation::Rewind(sceneObject(), clip);
    co_await host::NextFrame{};
    ChipAnimation::Stop(sceneObject(), clip);
}
