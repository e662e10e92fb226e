#pragma once

#include "host/object.h"

// Keeps the map's scroll position between visits (settings key "GridPosY", in reference
// pixels from the top of the map). On the scrolled content of the map's scroll view. The
// first visit shows the furthest unlocked level.
class LevelMapOptimizer : public host::Cloneable<LevelMapOptimizer> {
public:
    static float GridPosY();
    static void SetGridPosY(float y);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    bool findCurrent_ = false;
};
