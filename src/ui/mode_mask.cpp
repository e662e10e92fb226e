/*
 * Matches the level's target against the list on enabling or on request, not every frame; an empty
 * list hides every child.
 */
#include "ui/mode_mask.h"

#include <algorithm>

#include "core/level_profile.h"

void ModeMask::Refresh() {
    if (!LevelProfile::main) {
        SetVisible(false);
        return;
    }
    SetVisible(std::ranges::find(visibleMask, LevelProfile::main->target) != visibleMask.end());
}

void ModeMask::SetVisible(bool v) {
    for (host::SceneObject* child : sceneObject()->children()) child->SetActive(v);
}
