#include "ui/score_bar.h"

#include <algorithm>
#include <cmath>

#include "core/level_profile.h"
#include "host/clock.h"
#include "session/session_assistant.h"

void ScoreBar::OnEnabled() {
    WakeFrames();
    if (!SessionAssistant::main) return;
    current = static_cast<float>(SessionAssistant::main->score);
    if (LevelProfile::main) max = LevelProfile::main->thirdStarScore;
    value = max > 0 ? current / static_cast<float>(max) : 0;
}

void ScoreBar::OnFrame() {
    // Only the screen reads the bar's value (through its feed into the slider): where nothing
    // draws, it leaves the passes.
    if (host::Scene::unseen()) {
        SleepFrames();
        return;
    }
    SessionAssistant* session = SessionAssistant::main;
    if (session) target = static_cast<float>(session->score);
    const float gap = target - current;
    const float step = std::abs(host::Clock::frameTime() * gap / 3);
    current = std::ceil(current + std::clamp(gap, -step, step));
    value = max > 0 ? current / static_cast<float>(max) : 0;
    // Caught up (a whole number, so the step above leaves it to the bit): every frame would
    // do the same until the score changes.
    if (session && current == target && !std::signbit(current)) {
        session->score.Watch(this);
        SleepFrames();
    }
}
