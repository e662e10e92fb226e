/*
 * Switches the direct children's active state, leaving the mask's own object untouched.
 */
#include "ui/item_mask.h"

#include <vector>

void ItemMask::SetVisible(bool v) {
    const auto children = sceneObject()->children();
    for (host::SceneObject* child : children) child->SetActive(v);
}
