/*
 * Passes chip requests on to the swap routine, the score bubble and the object's animation and
 * renderers, keeping no state of its own. Clip calls look the animation up afresh through
 * AnimationOf, which yields null for a null object as well as for one without an animation, so
 * callers need no check.
 */
#include "chips/chip_animation.h"

#include <cmath>

#include "chips/chip.h"
#include "chips/score_bubble.h"
#include "host/animation.h"
#include "host/sprite_renderer.h"
#include "input/animation_assistant.h"
#include "ui/set_sorting_layer.h"

namespace {

host::Animation* AnimationOf(host::SceneObject* go) { return go ? go->GetBehaviour<host::Animation>() : nullptr; }

}  // namespace

void ChipAnimation::SwapTwoItem(Chip* a, Chip* b) {
    if (AnimationAssistant::main) AnimationAssistant::main->SwapTwoItem(a, b);
}

void ChipAnimation::ShowScore(int score, host::SceneObject* trans, int id) { ScoreBubble::Bubbling(score, trans, id); }

void ChipAnimation::Play(host::SceneObject* go, std::string_view clip) {
    if (host::Animation* a = AnimationOf(go)) a->Play(clip);
}

void ChipAnimation::Stop(host::SceneObject* go, std::string_view clip) {
    if (host::Animation* a = AnimationOf(go)) a->Stop(clip);
}

bool ChipAnimation::IsPlaying(host::SceneObject* go) {
    host::Animation* a = AnimationOf(go);
    return a && a->isPlaying();
}

// Time past the clip's length wraps: time 2.5 in a clip of length 1 reads as 0.5. An unknown clip
// or one without length reads as 0, which ends the wait in Chip::FlashingUntil at once.
float ChipAnimation::CycleTime(host::SceneObject* go, std::string_view clip) {
    host::Animation* a = AnimationOf(go);
    host::AnimationState* state = a ? a->State(clip) : nullptr;
    if (!state || state->length() <= 0) return 0;
    return std::fmod(state->time, state->length());
}

void ChipAnimation::Rewind(host::SceneObject* go, std::string_view clip) {
    host::Animation* a = AnimationOf(go);
    if (host::AnimationState* state = a ? a->State(clip) : nullptr) state->time = 0;
}

void ChipAnimation::BringToForeground(host::SceneObject* go, bool children) {
    if (!go) return;
    if (auto* sr = go->GetBehaviour<host::SpriteRenderer>()) sr->sortingLayerName = "Foreground";
    if (!children) return;
    if (auto* layer = go->FindBehaviourBelow<SetSortingLayer>()) {
        layer->sortingLayerName = "Foreground";
        layer->Refresh();
    }
}
