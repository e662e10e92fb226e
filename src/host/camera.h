#pragma once

#include "host/object.h"
#include "host/vector.h"

namespace host {

// An orthographic 2D camera looking down the z axis at the plane of play. It is centred on
// its object's world position (the object's rotation is ignored: the board never turns) and
// shows `orthographicSize` world units above and below that centre; the width follows the
// screen's aspect.
//
// Screen coordinates are pixels with (0, 0) at the top left corner of the screen and y
// growing downwards, as the window system reports the pointer; world y grows upwards. A
// screen point's z is its distance in front of the camera: ScreenToWorld puts the
// result at world z = camera z + screen.z, and WorldToScreen gives back that distance.
class Camera : public Cloneable<Camera> {
public:
    // Half the visible height, in world units.
    float orthographicSize = 5.0f;
    // What the window is cleared to before drawing.
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The first camera to wake, until it is destroyed (then the next one to wake).
    static inline Camera* current = nullptr;

    // Width over height of the screen.
    float aspect() const;
    // Pixels per world unit at the current screen size.
    float PixelsPerUnit() const;
    // Half the visible width, in world units.
    float HalfWidth() const { return orthographicSize * aspect(); }

    Vector3 ScreenToWorld(const Vector3& screen) const;
    Vector3 WorldToScreen(const Vector3& world) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace host
