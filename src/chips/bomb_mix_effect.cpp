/*
 * Makes the combined effect for a pair of bombs and holds the steps for running one. Mix looks the
 * pair up in the table filled by Initialize, creates the named item and puts its chip into the
 * slot; the first frame then starts the MixEffect task. Opening waits for the cell and the session
 * and takes a hold on matching, while Ending gives it back, waits out the animation and removes
 * the effect. While destroingLock is set, DestroyChipFunction does nothing.
 */
#include "chips/bomb_mix_effect.h"

#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/slot_for_chip.h"
#include "chips/bomb_cell.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "host/animation.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"

// Of this class's own state only the lock is copied: a copy that inherited a hold it never took
// would lower matching once too often.
BombMixEffect::BombMixEffect(const BombMixEffect& other) : Behaviour(other), destroingLock(other.destroingLock) {}

void BombMixEffect::Initialize() {
    // emplace keeps the first entry of a pair, so filling the table twice changes nothing.
    data.emplace(BombPair("CrossBomb", "CrossBomb"), "CrossCrossMixEffect");
    data.emplace(BombPair("SimpleBomb", "SimpleBomb"), "SimpleSimpleMixEffect");
    data.emplace(BombPair("ColorBomb", "ColorBomb"), "ColorColorMixEffect");
    data.emplace(BombPair("CrossBomb", "SimpleBomb"), "SimpleCrossMixEffect");
    data.emplace(BombPair("CrossBomb", "ColorBomb"), "CrossColorMixEffect");
    data.emplace(BombPair("SimpleBomb", "ColorBomb"), "SimpleColorMixEffect");
}

bool BombMixEffect::ContainsPair(const std::string& pa, const std::string& pb) {
    return ContainsPair(BombPair(pa, pb));
}

bool BombMixEffect::ContainsPair(const BombPair& pair) { return data.contains(pair); }

void BombMixEffect::Mix(const std::string& pa, const std::string& pb, SlotForChip* slot) {
    Mix(BombPair(pa, pb), slot);
}

void BombMixEffect::Mix(const BombPair& pair, SlotForChip* slot) {
    auto it = data.find(pair);
    if (it == data.end() || !slot || !ContentAssistant::main) return;
    // Made on the cell itself, so the effect never shows away from it for a frame.
    host::SceneObject* go = ContentAssistant::main->GetItem(it->second, slot->sceneObject()->position());
    if (!go) return;
    BombMixEffect* effect = go->GetBehaviour<BombMixEffect>();
    Chip* c = effect ? effect->GetChip() : go->GetBehaviour<Chip>();
    if (c) slot->SetChip(c);
}

Chip* BombMixEffect::GetChip() {
    if (!chip) chip = GetBehaviour<Chip>();
    return chip.Get();
}

void BombMixEffect::DestroyChipFunction() {
    if (destroingLock) return;
    if (Chip* c = GetChip()) c->ParentRemove();
    host::SceneObject::Destroy(sceneObject());
}

bool BombMixEffect::ReceiveMessage(std::string_view message) {
    if (message != "DestroyChipFunction") return false;
    DestroyChipFunction();
    return true;
}

void BombMixEffect::OnFirstFrame() { StartTask(MixEffect()); }

// An effect destroyed between Opening and Ending still gives its hold back here; after Ending this
// does nothing.
void BombMixEffect::OnDestroyed() { ReleaseBoard(); }

host::Task BombMixEffect::Opening(bool quietBoard) {
    co_await host::NextFrame{};
    Chip* c = GetChip();
    while (!c || !c->parentSlot) {
        co_await host::NextFrame{};
        c = GetChip();
    }
    sceneObject()->SetPosition(c->parentSlot->sceneObject()->position());
    c->Moved();

    for (;;) {
        SessionAssistant* s = SessionAssistant::main;
        if (s && (quietBoard ? s->CanIWait() : s->CanIMatch())) break;
        co_await host::NextFrame{};
    }
    // No frame passes between the check above and this hold, so the session state just tested
    // still applies and SessionAssistant::main is not null.
    HoldBoard();
    SessionAssistant::main->EventCounter();
}

bool BombMixEffect::CenterCell(int& x, int& y) {
    BombCell::Of(GetChip(), x, y);
    return x >= 0;
}

host::Task BombMixEffect::Ending(int sx, int sy) {
    // Released before the wait, so this effect does not keep matching raised while its animation
    // plays out.
    ReleaseBoard();
    while (ChipAnimation::IsPlaying(sceneObject())) co_await host::NextFrame{};
    if (FieldAssistant::main) FieldAssistant::main->BlockCrush(sx, sy, false);
    // Must be cleared first, or DestroyChipFunction returns at once and the effect stays.
    destroingLock = false;
    DestroyChipFunction();
}

void BombMixEffect::HoldBoard() {
    SessionAssistant* s = SessionAssistant::main;
    if (holdsBoard_ || !s) return;
    s->matching += 1;
    holdsBoard_ = true;
    boardEpoch_ = s->counterEpoch;
}

void BombMixEffect::ReleaseBoard() {
    if (!holdsBoard_) return;
    holdsBoard_ = false;
    SessionAssistant* s = SessionAssistant::main;
    // A hold taken at epoch 2 is not subtracted once counterEpoch reads 3, so matching is lowered
    // only in the epoch that raised it.
    if (s && boardEpoch_ == s->counterEpoch) s->matching -= 1;
}

void BombMixEffect::Crush(int x, int y) { BombCell::Crush(x, y); }

void BombMixEffect::Explode(const host::Vector3& center, float radius, float force) {
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(center, radius, force);
}

void BombMixEffect::PlayDefaultClip() {
    if (host::Animation* a = GetBehaviour<host::Animation>()) a->Play();
}
