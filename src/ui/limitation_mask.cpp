/*
 * Switches the object's direct children by the current level's limit, leaving the object itself
 * alone so it can still be enabled and refresh.
 */
#include "ui/limitation_mask.h"

#include <algorithm>

#include "core/level_profile.h"

void LimitationMask::Refresh() {
    if (!LevelProfile::main) {
        SetVisible(false);
        return;
    }
    SetVisible(std::ranges::find(visibleMask, LevelProfile::main->limitation) != visibleMask.end());
}

void LimitationMask::SetVisible(bool v) {
    for (host::SceneObject* child : sceneObject()->children()) child->SetActive(v);
}
