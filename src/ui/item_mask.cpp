#include "ui/item_mask.h"

#include <vector>

void ItemMask::SetVisible(bool v) {
    const std::vector<host::SceneObject*> children = sceneObject()->children();
    for (host::SceneObject* child : children) child->SetActive(v);
}
