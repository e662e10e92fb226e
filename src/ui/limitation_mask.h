#pragma once

#include <vector>

#include "core/limitation.h"
#include "host/object.h"

// Shows its object's direct children only on levels whose limit is one of `visibleMask`.
class LimitationMask : public host::Cloneable<LimitationMask> {
public:
    std::vector<Limitation> visibleMask;

    // Shows or hides the children by the current level; hides them with no level.
    void Refresh();
    // Sets every direct child of the object active or inactive.
    void SetVisible(bool v);

protected:
    void OnEnabled() override { Refresh(); }
};
