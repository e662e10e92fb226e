/*
 * Turns a time in seconds into clock text each frame, while a separate task started on enabling
 * and stopped on disabling sounds the low-time warning.
 */
#include "ui/timer.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_assistant.h"
#include "core/level_profile.h"
#include "session/session_assistant.h"

namespace {

float LiveTimeLeft() { return SessionAssistant::main ? SessionAssistant::main->timeLeft : 0; }

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (s.size() <= 1) s.insert(s.begin(), '0');
    return s;
}

// Both parts round down: 75.9 gives 1 minute and 15 seconds.
std::pair<int, int> MinutesAndSeconds(float t) {
    const int m = static_cast<int>(std::floor(t / 60));
    const int s = static_cast<int>(std::floor(t - 60.0f * static_cast<float>(m)));
    return {m, s};
}

}  // namespace

std::string Timer::ToTimerFormat(float t) {
    const auto [m, s] = MinutesAndSeconds(t);
    return TwoDigits(m) + ":" + TwoDigits(s);
}

void Timer::OnEnabled() {
    OnFrame();
    StartTask(TimeWarrning());
}

void Timer::OnDisabled() { StopAllTasks(); }

void Timer::OnFrame() {
    float t = LiveTimeLeft();
    if (IsLevelTarget) t = LevelProfile::main ? static_cast<float>(LevelProfile::main->duraction) : 0;
    // A time below zero must not reach the split: -0.5 would round down to minute -1 and second
    // 59.
    t = std::max(0.0f, t);
    shown_.Write(MinutesAndSeconds(t), label, [t] { return ToTimerFormat(t); });
}

host::Task Timer::TimeWarrning() {
    // The first look at the time comes a frame after enabling. A time of zero, or no session, ends
    // both loops, and the warning then stays silent until the next enabling.
    co_await host::NextFrame{};
    while (LiveTimeLeft() > 10) co_await host::WaitSeconds{0.1f};
    while (LiveTimeLeft() > 0) {
        AudioAssistant::Shot("TimeWarrning");
        co_await host::WaitSeconds{1.0f};
    }
}
