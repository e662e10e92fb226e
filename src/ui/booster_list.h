#pragma once

#include <utility>
#include <vector>

#include "core/limitation.h"
#include "host/object.h"

// The booster buttons of the board page: shows only those that fit the current level's limit.
// Each direct child carries a BoosterButton.
class BoosterList : public host::Cloneable<BoosterList> {
public:
    // Each limitation of each child's mask with that child, in child order.
    std::vector<std::pair<Limitation, host::Ref<host::SceneObject>>> limitationPairs;

    // Builds limitationPairs from the children.
    void Initialize();
    // With a current level: hides every child, then shows those paired with its limitation.
    void Refresh();

protected:
    void OnCreate() override { Initialize(); }
    void OnEnabled() override { Refresh(); }
};
