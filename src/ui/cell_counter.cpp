#include "ui/cell_counter.h"

#include "core/level_profile.h"
#include "host/time.h"

void CellCounter::OnEnable() {
    lastUpdate = -9e9f;
    Update();
}

void CellCounter::Update() {
    const float now = host::Time::unscaledTime();
    if (now - lastUpdate < 0.3f) return;
    lastUpdate = now;
    long count = 0;
    if (IsLevelTarget) {
        if (!LevelProfile::main) return;
        count = LevelCount(*LevelProfile::main);
    } else {
        count = BoardCount();
    }
    label = std::to_string(count);
}
