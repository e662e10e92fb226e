/*
 * Draws a flickering bolt between two scene objects and retires it when an end is lost. The
 * creator fills in the ends, bend count and colour, which the first frame uses to set up the line
 * renderer. Each later frame reads the ends, re-rolls the offsets when due and redraws every
 * point. The destroing flag links drawing and fading: once set, the ends are no longer read.
 */
#include "chips/lightning.h"

#include <cstddef>

#include "board/content_assistant.h"
#include "chips/board_root.h"
#include "host/animation.h"
#include "host/random.h"
#include "host/clock.h"

using host::Vector3;

Lightning* Lightning::CreateLightning(int bend, host::SceneObject* start, host::SceneObject* end, host::Color color) {
    if (!ContentAssistant::main) return nullptr;
    Lightning* l = ContentAssistant::main->GetItem<Lightning>("Lightning");
    if (!l) return nullptr;
    l->start = start;
    l->end = end;
    // A negative count becomes 0, which leaves a straight line of two points.
    l->bend = bend < 0 ? 0 : bend;
    l->color = color;
    return l;
}

void Lightning::OnFirstFrame() {
    line = GetBehaviour<host::LineRenderer>();
    // The offsets are sized once here, and OnFrame counts its points from them, so changing bend
    // later has no effect.
    bendPoint.assign(static_cast<std::size_t>(bend), Vector3{});
    if (host::LineRenderer* l = line.Get()) {
        l->SetColors(color, color);
        l->SetPositionCount(bend + 2);
        l->sortingLayerName = sortingLayer;
        l->sortingOrder = sortingOrder;
    }
    AttachToBoard(sceneObject());
}

bool Lightning::Lost(const host::Ref<host::SceneObject>& end) {
    host::SceneObject* go = end.Get();
    return !go || !go->activeInTree();
}

void Lightning::OnFrame() {
    // This runs again in every frame while an end is lost; the flag in FadeOut makes the repeats
    // end at once.
    if (Lost(end) || Lost(start)) StartTask(FadeOut());
    if (!destroing) {
        a = start->position();
        b = end->position();
    }
    distance = (a - b).Magnitude();

    const float now = host::Clock::time();
    // At frequency 3 a third of a second must pass between rolls; lastTime starts at -100 so that
    // the first frame rolls too.
    if (now > lastTime + 1 / frequency) {
        lastTime = now;
        for (Vector3& p : bendPoint) {
            const float r = host::Random::Value();
            const float r2 = host::Random::Value();
            // Offsets scale with the length: at distance 4, a roll of 0.75 shifts the point by 4 *
            // 0.5 * 0.1 = 0.2.
            p = Vector3{distance * (2 * r - 1) * 0.1f, distance * (2 * r2 - 1) * 0.1f, 0};
        }
    }

    host::LineRenderer* l = line.Get();
    if (!l) return;
    const int inner = static_cast<int>(bendPoint.size());
    l->SetPositionCount(inner + 2);
    l->SetPosition(0, a);
    // Inner points are evenly spaced before their offset is added: two of them sit at 1/3 and 2/3
    // of the way.
    for (int k = 1; k <= inner; ++k)
        l->SetPosition(k, a + (b - a) * (static_cast<float>(k) / static_cast<float>(inner + 1)) +
                              bendPoint[static_cast<std::size_t>(k - 1)]);
    l->SetPosition(inner + 1, b);
}

host::Task Lightning::FadeOut() {
    if (destroing) co_return;
    destroing = true;
    const host::Ref<host::Animation> anim = GetBehaviour<host::Animation>();
    while (anim && anim->isPlaying()) co_await host::NextFrame{};
    if (anim && anim->Play("LightningFadeOut"))
        while (anim && anim->isPlaying()) co_await host::NextFrame{};
    host::SceneObject::Destroy(sceneObject());
}

bool Lightning::ReceiveMessage(std::string_view message) {
    if (message != "FadeOut") return false;
    StartTask(FadeOut());
    return true;
}
