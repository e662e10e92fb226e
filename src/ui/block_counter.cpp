#include "ui/block_counter.h"

#include <algorithm>

#include "board/block.h"
#include "core/level_profile.h"
#include "host/time.h"

void BlockCounter::OnEnable() {
    lastUpdate = -9e9f;
    Update();
}

void BlockCounter::Update() {
    const float now = host::Time::unscaledTime();
    if (now - lastUpdate < 0.3f) return;
    lastUpdate = now;
    long count = 0;
    if (IsLevelTarget) {
        if (!LevelProfile::main) return;
        const auto& cells = LevelProfile::main->block;
        count = std::count_if(cells.begin(), cells.end(), [](int b) { return b >= 1 && b <= 3; });
    } else {
        count = static_cast<long>(host::Scene::FindObjectsOfType<Block>().size());
    }
    label = std::to_string(count);
}
