/*
 * Works out from the stored "Complete_" flags whether a level is open, and shows it on the button.
 * Refresh renews num from the sibling order before it calls IsLocked, which depends on num.
 */
#include "ui/level_button_locker.h"

#include "host/settings_store.h"
#include "host/ui/button_widget.h"
#include "ui/level_button.h"

void LevelButtonLocker::OnCreate() {
    level = GetBehaviour<LevelButton>();
    button = GetBehaviour<host::ButtonWidget>();
}

bool LevelButtonLocker::IsLocked() const {
    // Level 1 has no level before it. Before the first Refresh num is 0, which also reads as
    // unlocked.
    if (alwaysUnlocked || num <= 1) return false;
    // For num 5 the key is "Complete_4"; a key that was not stored reads as 0, so the level is
    // locked.
    return host::SettingsStore::GetInt("Complete_" + std::to_string(num - 1), 0) == 0;
}

void LevelButtonLocker::Refresh() {
    num = sceneObject()->OrderAmongSiblings() + 1;
    const bool locked = IsLocked();
    for (auto& go : lockedElements)
        if (go) go->SetActive(locked);
    for (auto& go : unlockedElements)
        if (go) go->SetActive(!locked);
    const bool completed = host::SettingsStore::GetInt("Complete_" + std::to_string(num), 0) != 0;
    for (auto& go : completedElements)
        if (go) go->SetActive(completed);
    if (!button) button = GetBehaviour<host::ButtonWidget>();
    if (button) button->interactable = !locked;
}

void LevelButtonLocker::UnlockAllLevels() {
    const int count = static_cast<int>(LevelButton::all.size());
    for (int i = 1; i <= count; ++i) host::SettingsStore::SetInt("Complete_" + std::to_string(i), 1);
    host::SettingsStore::Save();
    // A map already on the screen shows the change at once.
    for (LevelButtonLocker* locker : host::Scene::FindAll<LevelButtonLocker>()) locker->Refresh();
}
