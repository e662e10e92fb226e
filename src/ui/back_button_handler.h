#pragma once

#include <string>

#include "host/object.h"

// What the back key (Escape) does while its object is shown: quit the game, go back to the
// previous page, show a page, or call a button operation. When several are shown at once,
// the one made last (the panel in front) acts, once per press.
class BackButtonHandler : public host::Cloneable<BackButtonHandler> {
public:
    std::string Page;
    bool QuitGame = false;
    bool ShowPreviesPage = false;
    // A button operation and its argument, for a back key that does more than change page
    // (leave the rewarded offer, close the level popup).
    std::string Operation;
    std::string Argument;

protected:
    void OnFrame() override;
};
