#pragma once

#include "host/object.h"
#include "host/task.h"

// Restart, next level and quit in the window: restart and next level are the session's own,
// which open the level through the level directory; quit runs the session's quit and then,
// with no level map to go back to, closes the window.
class WindowLevelFlow : public host::Cloneable<WindowLevelFlow> {
public:
    // Whether a level follows the current one.
    static bool HasNextLevel();

    void Restart();
    void Next();
    void Quit();

private:
    host::Task QuitRoutine();
};
