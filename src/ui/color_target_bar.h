#pragma once

#include <array>
#include <string>

#include "host/object.h"

class ModeMask;

// The chips of each colour still to destroy on a Color level: one item per colour index, shown
// while its count is above 0. Inert on levels whose target its ModeMask does not list.
class ColorTargetBar : public host::Cloneable<ColorTargetBar> {
public:
    std::array<host::Ref<host::SceneObject>, 6> items;
    // The count shown on each item.
    std::array<std::string, 6> counters;
    host::Ref<ModeMask> modeMask;
    int z = 0;
    bool active = true;  // set when enabled
    bool IsLevelTarget = false;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
};
