#pragma once

#include "host/camera.h"
#include "host/object.h"

// Keeps the background as large as the camera's view: after every frame's updates its local
// scale becomes the larger of minSize and the camera's size, times multiplier, on every axis;
// where nothing draws (host::Scene::unseen), it does nothing.
class BackgroundScaler : public host::Cloneable<BackgroundScaler> {
public:
    host::Ref<host::Camera> targetCamera;
    float minSize = 5;
    float multiplier = 0.2f;

protected:
    void OnAfterFrame() override;
};
