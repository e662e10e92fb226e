#include "chips/chip_animation.h"

#include "chips/chip.h"
#include "host/sprite_renderer.h"

#if __has_include("input/animation_assistant.h")
#include "input/animation_assistant.h"
#define CHIPFALL_HAVE_ANIMATION_ASSISTANT 1
#endif

void ChipAnimation::SwapTwoItem(Chip* a, Chip* b) {
#ifdef CHIPFALL_HAVE_ANIMATION_ASSISTANT
    if (AnimationAssistant::main) AnimationAssistant::main->SwapTwoItem(a, b);
#else
    (void)a;
    (void)b;
#endif
}

void ChipAnimation::ShowScore(int score, host::GameObject* trans, int id) {
    (void)score;
    (void)trans;
    (void)id;
}

void ChipAnimation::Play(host::GameObject* go, std::string_view clip) {
    (void)go;
    (void)clip;
}

void ChipAnimation::Stop(host::GameObject* go, std::string_view clip) {
    (void)go;
    (void)clip;
}

bool ChipAnimation::IsPlaying(host::GameObject* go) {
    (void)go;
    return false;
}

float ChipAnimation::CycleTime(host::GameObject* go, std::string_view clip) {
    (void)go;
    (void)clip;
    return 0;
}

void ChipAnimation::Rewind(host::GameObject* go, std::string_view clip) {
    (void)go;
    (void)clip;
}

void ChipAnimation::BringToForeground(host::GameObject* go, bool children) {
    if (!go) return;
    if (auto* sr = go->GetComponent<host::SpriteRenderer>()) sr->sortingLayerName = "Foreground";
    (void)children;
}
