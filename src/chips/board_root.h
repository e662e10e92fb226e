#pragma once

#include "host/object.h"

// Hangs a short-lived effect under the board's root object "Slots", so that it moves and scales
// with the board; an effect made while there is no board stays where it is.
inline void AttachToBoard(host::SceneObject* effect, bool keepWorldPosition = true) {
    if (!effect) return;
    if (host::SceneObject* root = host::SceneObject::Find("Slots")) effect->SetParent(root, keepWorldPosition);
}
