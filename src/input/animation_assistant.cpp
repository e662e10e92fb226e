#include "input/animation_assistant.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio_assistant.h"
#include "board/block_interface.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/bomb_mix_effect.h"
#include "chips/chip.h"
#include "chips/lightning.h"
#include "core/level_profile.h"
#include "host/clock.h"
#include "host/trail_renderer.h"
#include "session/session_assistant.h"

using host::Vector3;

namespace {

Slot* CellOf(const Chip* chip) {
    SlotForChip* holder = chip ? chip->parentSlot.Get() : nullptr;
    return holder ? holder->slot.Get() : nullptr;
}

bool Blocked(const Chip* chip) {
    Slot* cell = CellOf(chip);
    return cell && cell->block.Get() != nullptr;
}

// A chip still on the board: it exists, sits in a holder and its destruction has not begun.
// A match resolved while the swap animates can take either chip out of its cell.
bool Seated(const Chip* chip) { return chip && !chip->destroing && chip->parentSlot; }

// Moves a chip of the swap; one whose destruction has begun flies off on its own.
void Place(Chip* chip, const Vector3& world) {
    if (!Seated(chip)) return;
    chip->sceneObject()->SetPosition(world);
    chip->Wake();  // off its cell now: its own fall decides what follows
}

void Stamp(Chip* chip) {
    if (chip && SessionAssistant::main) chip->movementID = SessionAssistant::main->GetMovementID();
}

int MatchCount(SlotForChip* holder) {
    if (!holder) return 0;
    const auto solution = holder->MatchAnaliz();
    return solution ? solution->count : 0;
}

// The side-step of the arc at t in 0..1: 0.2 units off the straight line at mid-way.
Vector3 Bump(const Vector3& normal, float t) { return normal * (std::sin(3.14f * t) * 0.2f); }

// The swap's share of `animate` and of `swaping`, given back exactly once: at the end of the
// routine, or when the routine is torn down early (its owner destroyed, the scene cleared).
class SwapHold {
public:
    SwapHold(AnimationAssistant* owner, SessionAssistant* session)
        : owner_(owner), session_(session), epoch_(session->counterEpoch) {
        session->animate += 1;
        owner->swaping = true;
    }
    SwapHold(const SwapHold&) = delete;
    SwapHold& operator=(const SwapHold&) = delete;
    ~SwapHold() { Release(); }

    // Lets go of `swaping` alone (a mix hands the board to its effect first).
    void ReleaseSwaping() {
        if (AnimationAssistant* o = owner_.Get()) o->swaping = false;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        // A session reset in between (a new board) already cleared the counter.
        if (SessionAssistant* s = session_.Get(); s && s->counterEpoch == epoch_) s->animate -= 1;
        ReleaseSwaping();
    }

private:
    host::Ref<AnimationAssistant> owner_;
    host::Ref<SessionAssistant> session_;
    int epoch_ = 0;
    bool held_ = true;
};

}  // namespace

void AnimationAssistant::OnCreate() { main = this; }

void AnimationAssistant::OnFirstFrame() {
    if (BombMixEffect::data.empty()) BombMixEffect::Initialize();
}

void AnimationAssistant::OnDestroyed() {
    if (main == this) main = nullptr;
}

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b) {
    if (!SessionAssistant::main || !SessionAssistant::main->isPlaying) return;
    StartTask(SwapTwoItemRoutine(a, b));
}

host::Task AnimationAssistant::SwapTwoItemRoutine(host::Ref<Chip> a, host::Ref<Chip> b) {
    SessionAssistant* session = SessionAssistant::main;
    // Refusals, in this order; each leaves everything as it was.
    if (swaping || !session) co_return;
    if (!a || !b || a.Get() == b.Get()) co_return;
    if (!a->parentSlot || !b->parentSlot) co_return;
    if (Blocked(a) || Blocked(b)) co_return;
    if (!session->CanIAnimate()) co_return;
    const Limitation limitation = LevelProfile::main ? LevelProfile::main->limitation : Limitation::Moves;
    if (limitation == Limitation::Time && session->timeLeft <= 0) co_return;
    if (limitation == Limitation::Moves && session->movesCount < 1) co_return;

    const bool mix = BombMixEffect::ContainsPair(a->chipType, b->chipType);
    int move = 0;
    SwapHold hold(this, session);

    host::Ref<SlotForChip> holderA = a->parentSlot.Get();
    host::Ref<SlotForChip> holderB = b->parentSlot.Get();
    const Vector3 posA = holderA->sceneObject()->position();
    const Vector3 posB = holderB->sceneObject()->position();
    float progress = 0;
    const bool vertical = CellOf(a)->x == CellOf(b)->x;
    const Vector3 normal = vertical ? Vector3{1, 0, 0} : Vector3{0, 1, 0};

    // Forward leg: the two chips pass each other on opposite sides of the straight line; in a
    // mix only `a` moves, onto `b`.
    while (progress < swapDuration && Seated(a) && Seated(b)) {
        const float t = progress / swapDuration;
        const Vector3 bump = Bump(normal, t);
        Place(a, Vector3::Lerp(posA, posB, t) + bump);
        if (!mix) Place(b, Vector3::Lerp(posB, posA, t) - bump);
        progress += host::Clock::frameTime();
        co_await host::NextFrame{};
    }

    session = SessionAssistant::main;
    if (!Seated(a) || !Seated(b) || !session || !holderA || !holderB) {
        // A chip (or the board) went away mid-swap, or a match took it: nothing is exchanged
        // or spent, and the chip that is left goes back onto its own cell.
        if (Seated(a)) Place(a, a->parentSlot->sceneObject()->position());
        if (Seated(b)) Place(b, b->parentSlot->sceneObject()->position());
        co_return;
    }

    Place(a, posB);
    if (!mix) Place(b, posA);
    Stamp(a);
    Stamp(b);

    if (mix) {
        hold.ReleaseSwaping();
        const std::string pairA = a->chipType;
        const std::string pairB = b->chipType;
        host::Ref<SlotForChip> target = b->parentSlot.Get();
        a->HideChip();
        b->HideChip();
        BombMixEffect::Mix(pairA, pairB, target.Get());
        session->movesCount -= 1;
        hold.Release();
        co_return;
    }

    host::Ref<SlotForChip> slotA = a->parentSlot.Get();
    host::Ref<SlotForChip> slotB = b->parentSlot.Get();
    slotB->SetChip(a);
    slotA->SetChip(b);
    move = 1;

    const int count = MatchCount(slotA) + MatchCount(slotB);
    if (count == 0 && !forceSwap) {
        AudioAssistant::Shot("SwapFailed");
        // Swing back along the mirrored arc, so that the two legs trace a loop.
        while (progress > 0) {
            const float t = progress / swapDuration;
            const Vector3 bump = Bump(normal, t);
            Place(a, Vector3::Lerp(posA, posB, t) - bump);
            Place(b, Vector3::Lerp(posB, posA, t) + bump);
            progress -= host::Clock::frameTime();
            co_await host::NextFrame{};
        }
        Place(a, posA);
        Place(b, posB);
        Stamp(a);
        Stamp(b);
        // A chip a match took during the swing back stays with its destruction.
        const bool homeA = Seated(a);
        const bool homeB = Seated(b);
        if (slotB && homeB) slotB->SetChip(b);
        if (slotA && homeA) slotA->SetChip(a);
        move = 0;
    } else {
        AudioAssistant::Shot("SwapSuccess");
        session->swapEvent += 1;
    }

    if ((session = SessionAssistant::main) != nullptr) {
        session->firstChipGeneration = false;
        session->movesCount -= move;
        session->EventCounter();
    }
    hold.Release();
}

void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    SlotForChip* holderA = a->parentSlot.Get();
    SlotForChip* holderB = b->parentSlot.Get();
    if (!holderA || !holderB) return;
    if (Blocked(a) || Blocked(b)) return;
    const Vector3 posA = holderA->sceneObject()->position();
    const Vector3 posB = holderB->sceneObject()->position();
    Place(a, posB);
    Place(b, posA);
    Stamp(a);
    Stamp(b);
    holderB->SetChip(a);
    holderA->SetChip(b);
}

void AnimationAssistant::Explode(Vector3 center, float radius, float force) {
    if (radius <= 0) return;
    for (Chip* chip : host::Scene::FindAll<Chip>()) {
        const Vector3 d = chip->sceneObject()->position() - center;
        const float distance = d.Magnitude();
        if (distance > radius) continue;
        const float falloff = (radius - distance) / radius;
        chip->Knock(d * (force * falloff * falloff));
    }
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (!chip) return;
    std::erase_if(teleporting_, [](const host::Ref<Chip>& c) { return !c; });
    for (const auto& c : teleporting_)
        if (c.Get() == chip) return;
    StartTask(TeleportChipRoutine(chip, target));
}

host::Task AnimationAssistant::TeleportChipRoutine(host::Ref<Chip> chip, host::Ref<Slot> target) {
    if (!chip || !chip->parentSlot) co_return;
    teleporting_.push_back(chip);
    // Leaves the in-transit list however the routine ends.
    struct Transit {
        host::Ref<AnimationAssistant> owner;
        host::Ref<Chip> chip;
        ~Transit() {
            AnimationAssistant* o = owner.Get();
            if (!o) return;
            // The reference belongs to the lambda, not to the coroutine; clang-tidy 16 flags
            // every reference parameter written inside a coroutine body.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            std::erase_if(o->teleporting_, [this](const host::Ref<Chip>& c) { return !c || c == chip; });
        }
    } transit{this, chip};

    // No trail is drawn across the jump.
    host::Ref<host::TrailRenderer> trail = chip->sceneObject()->FindBehaviourBelow<host::TrailRenderer>();
    float trailTime = 0;
    if (trail) {
        trailTime = trail->time();
        trail->SetTime(0);
    }
    const float defScale = chip->sceneObject()->localScale().x;
    float scale = defScale;

    while (scale > 0) {
        scale -= 10 * host::Clock::frameTime();
        if (!chip) co_return;
        chip->sceneObject()->SetLocalScale({scale, scale, scale});
        co_await host::NextFrame{};
    }

    if (target && !target->GetChip() && chip && chip->parentSlot) {
        const host::Color color = chip->id >= 0 && chip->id <= 5
                                      ? Chip::colors[static_cast<std::size_t>(chip->id)]
                                      : host::Color::White();
        host::Ref<Lightning> jump =
            Lightning::CreateLightning(5, chip->parentSlot->sceneObject(), target->sceneObject(), color);
        target->SetChip(chip);
        if (SlotForChip* holder = chip->parentSlot.Get()) Place(chip, holder->sceneObject()->position());
        co_await host::NextFrame{};
        if (Lightning* lightning = jump.Get()) lightning->end = nullptr;
        co_await host::NextFrame{};
    } else {
        co_await host::NextFrame{};
    }

    if (trail) trail->SetTime(trailTime);
    scale = 0.2f;
    while (scale < defScale) {
        scale += 10 * host::Clock::frameTime();
        if (!chip) co_return;
        chip->sceneObject()->SetLocalScale({scale, scale, scale});
        co_await host::NextFrame{};
    }
    if (chip) chip->sceneObject()->SetLocalScale({defScale, defScale, defScale});
}
