#include "chips/chip_animation.h"

#include <cmath>

#include "chips/chip.h"
#include "chips/score_bubble.h"
#include "host/animation.h"
#include "host/sprite_renderer.h"
#include "input/animation_assistant.h"
#include "ui/set_sorting_layer.h"

namespace {

host::Animation* AnimationOf(host::GameObject* go) { return go ? go->GetComponent<host::Animation>() : nullptr; }

}  // namespace

void ChipAnimation::SwapTwoItem(Chip* a, Chip* b) {
    if (AnimationAssistant::main) AnimationAssistant::main->SwapTwoItem(a, b);
}

void ChipAnimation::ShowScore(int score, host::GameObject* trans, int id) { ScoreBubble::Bubbling(score, trans, id); }

void ChipAnimation::Play(host::GameObject* go, std::string_view clip) {
    if (host::Animation* a = AnimationOf(go)) a->Play(clip);
}

void ChipAnimation::Stop(host::GameObject* go, std::string_view clip) {
    if (host::Animation* a = AnimationOf(go)) a->Stop(clip);
}

bool ChipAnimation::IsPlaying(host::GameObject* go) {
    host::Animation* a = AnimationOf(go);
    return a && a->isPlaying();
}

float ChipAnimation::CycleTime(host::GameObject* go, std::string_view clip) {
    host::Animation* a = AnimationOf(go);
    host::AnimationState* state = a ? a->State(clip) : nullptr;
    if (!state || state->length() <= 0) return 0;
    return std::fmod(state->time, state->length());
}

void ChipAnimation::Rewind(host::GameObject* go, std::string_view clip) {
    host::Animation* a = AnimationOf(go);
    if (host::AnimationState* state = a ? a->State(clip) : nullptr) state->time = 0;
}

void ChipAnimation::BringToForeground(host::GameObject* go, bool children) {
    if (!go) return;
    if (auto* sr = go->GetComponent<host::SpriteRenderer>()) sr->sortingLayerName = "Foreground";
    if (!children) return;
    if (auto* layer = go->GetComponentInChildren<SetSortingLayer>()) {
        layer->sortingLayerName = "Foreground";
        layer->Refresh();
    }
}
