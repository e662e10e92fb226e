#pragma once

#include <vector>

#include "host/object.h"

class LevelButton;
namespace host {
class ButtonWidget;
}

// A map button's lock: locked until the level before it has been completed. Evaluated when
// shown, so the map shows newly unlocked levels each time it comes back.
class LevelButtonLocker : public host::Cloneable<LevelButtonLocker> {
public:
    host::Ref<LevelButton> level;
    host::Ref<host::ButtonWidget> button;
    int num = 0;
    bool alwaysUnlocked = false;
    std::vector<host::Ref<host::SceneObject>> lockedElements;
    std::vector<host::Ref<host::SceneObject>> unlockedElements;
    // Shown only once the level itself has been completed (the map's finished look).
    std::vector<host::Ref<host::SceneObject>> completedElements;

    bool IsLocked() const;
    // Marks every level from 1 to the number of registered buttons as completed.
    static void UnlockAllLevels();
    // Shows the lock state on the button (what enabling it does).
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnabled() override { Refresh(); }
};
