#include "ui/background_scaler.h"

#include <algorithm>

void BackgroundScaler::OnAfterFrame() {
    // Only drawing reads the background's size: where nothing draws, it leaves the passes.
    if (host::Scene::unseen()) {
        SleepFrames();
        return;
    }
    host::Camera* camera = targetCamera.Get();
    if (!camera) return;
    const float s = std::max(minSize, camera->orthographicSize) * multiplier;
    sceneObject()->SetLocalScale({s, s, s});
}
