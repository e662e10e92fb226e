#include "ui/score_bar.h"

#include <algorithm>
#include <cmath>

#include "core/level_profile.h"
#include "host/clock.h"
#include "session/session_assistant.h"

void ScoreBar::OnEnabled() {
    if (!SessionAssistant::main) return;
    current = static_cast<float>(SessionAssistant::main->score);
    if (LevelProfile::main) max = LevelProfile::main->thirdStarScore;
    value = max > 0 ? current / static_cast<float>(max) : 0;
}

void ScoreBar::OnFrame() {
    if (SessionAssistant::main) target = static_cast<float>(SessionAssistant::main->score);
    const float gap = target - current;
    const float step = std::abs(host::Clock::frameTime() * gap / 3);
    current = std::ceil(current + std::clamp(gap, -step, step));
    value = max > 0 ? current / static_cast<float>(max) : 0;
}
