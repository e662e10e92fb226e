#include "ui/score_counter.h"

#include <algorithm>
#include <cmath>

#include "host/clock.h"
#include "session/session_assistant.h"

namespace {

int LiveScore() { return SessionAssistant::main ? SessionAssistant::main->score.get() : 0; }

}  // namespace

void ScoreCounter::OnEnabled() {
    WakeFrames();
    current = LiveScore();
    label = std::to_string(current);
}

void ScoreCounter::OnFrame() {
    // Only the screen reads the counted score (through the label's feed into its text): where
    // nothing draws, it leaves the passes.
    if (host::Scene::unseen()) {
        SleepFrames();
        return;
    }
    target = LiveScore();
    // Caught up: the step below would leave `current` as it is (it is exact as a float).
    constexpr int exact = 1 << 24;
    if (target == current && current <= exact && current >= -exact) {
        shown_.Write(current, label, [this] { return std::to_string(current); });
        // Until the score or the label changes, every frame would find the same.
        if (SessionAssistant* session = SessionAssistant::main) {
            session->score.Watch(this);
            label.Watch(this);
            SleepFrames();
        }
        return;
    }
    const float gap = static_cast<float>(target - current);
    const float step = std::abs(updateSpeed * host::Clock::frameTime() * gap);
    const float moved = static_cast<float>(current) + std::clamp(gap, -step, step);
    current = static_cast<int>(std::ceil(moved));
    shown_.Write(current, label, [this] { return std::to_string(current); });
}
