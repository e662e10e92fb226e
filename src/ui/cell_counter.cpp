/*
 * Refreshes the label from one of the two counts a derived class supplies, at once on enabling and
 * then by a real-time limit.
 */
#include "ui/cell_counter.h"

#include "core/level_profile.h"
#include "host/clock.h"

void CellCounter::OnEnabled() {
    // A time far in the past lets the OnFrame call below pass the 0.3 s limit at once.
    lastUpdate = -9e9f;
    OnFrame();
}

void CellCounter::OnFrame() {
    const float now = host::Clock::realTime();
    if (now - lastUpdate < 0.3f) return;
    lastUpdate = now;
    long count = 0;
    if (IsLevelTarget) {
        // The time is already stamped, so without a level the label keeps its text and the next
        // try waits 0.3 s.
        if (!LevelProfile::main) return;
        count = LevelCount(*LevelProfile::main);
    } else {
        count = BoardCount();
    }
    label = std::to_string(count);
}
