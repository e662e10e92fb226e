#include "ui/background_scaler.h"

#include <algorithm>

void BackgroundScaler::LateUpdate() {
    host::Camera* camera = targetCamera.Get();
    if (!camera) return;
    const float s = std::max(minSize, camera->orthographicSize) * multiplier;
    gameObject()->SetLocalScale({s, s, s});
}
