/*
 * Converts between screen pixels and world units for a view centred on the owning object. Both
 * conversions take their scale from PixelsPerUnit and flip y, so one undoes the other as long as
 * the screen size, the object's position and orthographicSize do not change in between.
 */
#include "host/camera.h"

#include "host/screen.h"

namespace host {

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite when the size is zero or negative.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::height()) / (2.0f * size);
}

Vector3 Camera::ScreenToWorld(const Vector3& screen) const {
    const Vector3 centre = sceneObject()->position();
    const float ppu = PixelsPerUnit();
    const float halfW = static_cast<float>(Screen::width()) * 0.5f;
    const float halfH = static_cast<float>(Screen::height()) * 0.5f;
    // On an 800 by 600 screen with size 5 the scale is 60, so pixel (400, 0) lands 5 units above
    // the centre.
    return {centre.x + (screen.x - halfW) / ppu,
            centre.y - (screen.y - halfH) / ppu,
            centre.z + screen.z};
}

Vector3 Camera::WorldToScreen(const Vector3& world) const {
    const Vector3 centre = sceneObject()->position();
    const float ppu = PixelsPerUnit();
    const float halfW = static_cast<float>(Screen::width()) * 0.5f;
    const float halfH = static_cast<float>(Screen::height()) * 0.5f;
    return {halfW + (world.x - centre.x) * ppu,
            halfH - (world.y - centre.y) * ppu,
            world.z - centre.z};
}

void Camera::OnCreate() {
    if (!current) current = this;
}

void Camera::OnDestroyed() {
    if (current == this) current = nullptr;
}

}  // namespace host
