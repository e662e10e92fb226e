/*
 * On each enable it checks whether the level's target is in the mask's list. While active, it
 * copies the session's remaining counts to the items every frame and hides those at zero.
 */
#include "ui/color_target_bar.h"

#include <algorithm>

#include "core/level_profile.h"
#include "session/session_assistant.h"
#include "ui/mode_mask.h"

void ColorTargetBar::OnCreate() { modeMask = GetBehaviour<ModeMask>(); }

void ColorTargetBar::OnEnabled() {
    ModeMask* mask = modeMask.Get();
    if (!mask) return;
    active = false;
    if (LevelProfile::main)
        active = std::ranges::find(mask->visibleMask, LevelProfile::main->target) != mask->visibleMask.end();
    if (!active)
        for (auto& item : items)
            if (item) item->SetActive(false);
    // OnFrame may have put the bar to sleep on an earlier level, so every enable wakes it.
    WakeFrames();
}

void ColorTargetBar::OnFrame() {
    if (!active) {
        // Inert until enabled again on a level it shows.
        SleepFrames();
        return;
    }
    if (!SessionAssistant::main) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        z = SessionAssistant::main->countOfEachTargetCount[i];
        counters[i] = std::to_string(z);
        if (items[i]) items[i]->SetActive(z > 0);
    }
}
