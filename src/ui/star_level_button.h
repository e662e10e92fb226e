#pragma once

#include "host/object.h"

// The level popup's play button: builds the board of the current level, starts it, zooms the
// camera in and shows the board's page.
class StarLevelButton : public host::Cloneable<StarLevelButton> {
public:
    // Nothing while a panel clip runs; otherwise StartLevel.
    void OnClick();
    // Builds and starts the current level (a Color level was started when chosen), starts the
    // camera's zoom to the board and shows "Field".
    static void StartLevel();
};
