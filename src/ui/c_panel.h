#pragma once

#include <string>

#include "host/object.h"

// One panel of the interface: a sub-tree that comes in with its show clip and goes out with
// its hide clip. The clips are advanced here on real time (capped at the host's longest
// frame), so panels keep moving while the game clock is stopped; while any clip runs
// (`uiAnimation` above 0) no page change is accepted.
class CPanel : public host::Cloneable<CPanel> {
public:
    // Panel clips running now, over all panels.
    static inline int uiAnimation = 0;

    std::string hide;
    std::string show;
    std::string currentClip;

    // Shows (true) or hides (false) the panel with its clip; nothing when it already is so.
    void SetActive(bool a);

protected:
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // Advances the running clip by one frame and poses the panel; ends it at its length.
    void Step();
    void AbandonClip();
};
