#include "ui/c_panel.h"

#include <algorithm>

#include "host/animation.h"
#include "host/clock.h"
#include "host/ui/fade_group.h"

namespace {

host::AnimationState* ClipState(host::SceneObject* go, const std::string& name) {
    auto* animation = go->GetBehaviour<host::Animation>();
    return animation ? animation->State(name) : nullptr;
}

}  // namespace

void CPanel::AbandonClip() {
    if (currentClip.empty()) return;
    currentClip.clear();
    --uiAnimation;
}

void CPanel::SetActive(bool a) {
    host::SceneObject* go = sceneObject();
    if (a == go->activeFlag()) return;
    // Only a showing panel being hidden can have a clip running here.
    AbandonClip();
    // A panel on its way out takes no more clicks.
    if (auto* group = GetBehaviour<host::FadeGroup>()) group->SetInteractable(a);
    if (a) {
        go->SetActive(true);
        if (show.empty()) return;
        currentClip = show;
    } else {
        if (hide.empty()) {
            go->SetActive(false);
            return;
        }
        currentClip = hide;
    }
    host::AnimationState* state = ClipState(go, currentClip);
    if (!state) {
        // A panel whose clip is missing simply appears or goes, as one without a clip.
        const bool hiding = currentClip == hide;
        currentClip.clear();
        if (hiding) go->SetActive(false);
        return;
    }
    state->time = 0;
    ++uiAnimation;
    WakeFrames();
    // Posed by its show clip before it is first drawn.
    if (a) Step();
}

void CPanel::Step() {
    if (currentClip.empty()) return;
    host::SceneObject* go = sceneObject();
    auto* animation = go->GetBehaviour<host::Animation>();
    host::AnimationState* state = animation ? animation->State(currentClip) : nullptr;
    if (!state) {
        AbandonClip();
        return;
    }
    state->time += std::min(host::Clock::realFrameTime(), host::Clock::maxFrameTime());
    // Sampled with the clip enabled only for the moment, so that the host's own animation
    // update never advances it on the game clock.
    state->enabled = true;
    state->weight = 1;
    animation->Sample();
    state->enabled = false;
    if (state->time >= state->length()) {
        const bool hiding = currentClip == hide;
        currentClip.clear();
        --uiAnimation;
        if (hiding) go->SetActive(false);
    }
}

void CPanel::OnFrame() {
    Step();
    // Between clips it has nothing to do: SetActive wakes it with the next one.
    if (currentClip.empty()) SleepFrames();
}

void CPanel::OnDisabled() {
    // Deactivated from outside while a clip ran: its count is given back, and the clips are
    // rewound so that the next show starts from its beginning.
    AbandonClip();
    if (auto* animation = GetBehaviour<host::Animation>()) animation->Rewind();
}

void CPanel::OnDestroyed() { AbandonClip(); }
