#include "ui/background_scaler.h"

#include <algorithm>

void BackgroundScaler::OnAfterFrame() {
    host::Camera* camera = targetCamera.Get();
    if (!camera) return;
    const float s = std::max(minSize, camera->orthographicSize) * multiplier;
    sceneObject()->SetLocalScale({s, s, s});
}
