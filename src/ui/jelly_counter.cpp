#include "ui/jelly_counter.h"

#include <algorithm>

#include "board/jelly.h"
#include "core/level_profile.h"
#include "host/time.h"

void JellyCounter::OnEnable() {
    lastUpdate = -9e9f;
    Update();
}

void JellyCounter::Update() {
    const float now = host::Time::unscaledTime();
    if (now - lastUpdate < 0.3f) return;
    lastUpdate = now;
    long count = 0;
    if (IsLevelTarget) {
        if (!LevelProfile::main) return;
        const auto& cells = LevelProfile::main->jelly;
        count = std::count_if(cells.begin(), cells.end(), [](int j) { return j > 0; });
    } else {
        count = static_cast<long>(host::Scene::FindObjectsOfType<Jelly>().size());
    }
    label = std::to_string(count);
}
