#include "ui/level_map_optimizer.h"

#include "host/settings_store.h"
#include "host/ui/scroll_pane.h"
#include "ui/level_button.h"

namespace {

host::ScrollPane* Pane(host::SceneObject* go) {
    return go->parent() ? go->parent()->GetBehaviour<host::ScrollPane>() : nullptr;
}

}  // namespace

float LevelMapOptimizer::GridPosY() { return host::SettingsStore::GetFloat("GridPosY", 0); }

void LevelMapOptimizer::SetGridPosY(float y) { host::SettingsStore::SetFloat("GridPosY", y); }

void LevelMapOptimizer::OnEnabled() {
    if (host::ScrollPane* pane = Pane(sceneObject())) pane->ScrollTo(GridPosY());
    findCurrent_ = !host::SettingsStore::HasKey("GridPosY");
}

void LevelMapOptimizer::OnFrame() {
    // Kept as it moves too, so that a game closed on the map finds it where it was.
    if (host::ScrollPane* pane = Pane(sceneObject());
        pane && !findCurrent_ && pane->viewportHeight() > 0 && pane->position() != GridPosY())
        SetGridPosY(pane->position());
    if (!findCurrent_) return;
    // Once the view has been laid out: the furthest unlocked level comes into view.
    host::ScrollPane* pane = Pane(sceneObject());
    if (!pane || pane->viewportHeight() <= 0) return;
    findCurrent_ = false;
    for (auto& [number, button] : LevelButton::all)
        if (button) button->ShowItIfItCurrentLevel();
}

void LevelMapOptimizer::OnDisabled() {
    host::ScrollPane* pane = Pane(sceneObject());
    if (!pane) return;
    // Hidden before the player ever saw the map (the interface being built): nothing to keep.
    if (!host::SettingsStore::HasKey("GridPosY") && pane->position() == 0) return;
    SetGridPosY(pane->position());
}
