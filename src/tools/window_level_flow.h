#pragma once

#include "host/object.h"
#include "host/task.h"

// Quit in the window: runs the session's quit and then, with no level map to go back to,
// closes the window. Restart and next level are the result pages' own (the session's).
class WindowLevelFlow : public host::Cloneable<WindowLevelFlow> {
public:
    void Quit();

private:
    host::Task QuitRoutine();
};
