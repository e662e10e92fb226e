#pragma once

#include <vector>

#include "core/field_target.h"
#include "host/object.h"

// Shows its object's direct children only on levels whose target is one of `visibleMask`.
class ModeMask : public host::Cloneable<ModeMask> {
public:
    std::vector<FieldTarget> visibleMask;

    // Shows or hides the children by the current level; hides them with no level.
    void Refresh();
    // Sets every direct child of the object active or inactive.
    void SetVisible(bool v);

protected:
    void OnEnabled() override { Refresh(); }
};
