#pragma once

#include <vector>

#include "core/side.h"
#include "host/camera.h"
#include "host/object.h"
#include "host/point_query.h"
#include "host/vector.h"

class Chip;

// Turns the player's press-and-drag on a chip into a swap request: once the drag has gone
// further than a twentieth of the screen height, the pressed chip is asked to swap with its
// neighbour on the side the drag points to. Whether the swap happens is the swap animation's
// decision. Also tells the cut booster which chip is under the pointer.
class ControlAssistant : public host::Cloneable<ControlAssistant> {
public:
    static inline ControlAssistant* main = nullptr;

    // The result of the last pointer query.
    host::PointHit hit;
    // The camera through which screen points are mapped onto the board; Camera::current when unset.
    host::Ref<host::Camera> controlCamera;
    // The chip pressed and not yet used for a swap.
    host::Ref<Chip> pressedChip;
    // Where the press on pressedChip began, in screen pixels (y down, as the input reports it).
    host::Vector2 pressPoint;
    // The touch path (true) or the pointer path (false). The pointer path is the one in use:
    // the host reports the first finger as the primary pointer button.
    bool isMobilePlatform = false;

    // The chip under the pointer (or the first finger on the touch path) now, or nullptr.
    Chip* GetChipFromTouch();

    // Whether a drag of `delta` pixels has gone past the threshold on a screen `screenHeight`
    // pixels high: strictly more than 5 % of the height.
    static bool PassesThreshold(host::Vector2 delta, float screenHeight);
    // The straight sides within 45 degrees of a drag, in the order they are asked (Top,
    // Bottom, Right, Left). `delta` is in screen pixels with y down, as the input reports
    // it; a drag towards the top of the screen asks Top. A drag exactly along a diagonal
    // yields two sides.
    static std::vector<Side> SidesOfDrag(host::Vector2 delta);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Maps the screen point onto the board and stores the collider found there in `hit`.
    void PointerQuery(host::Vector2 screen);
    // The Chip on the object of `hit`, if any.
    Chip* HitChip() const;
    // The press, if one began in this frame on something; returns false when it began on
    // empty space (the frame's input ends there).
    bool Press(host::Vector2 screen);
    // The drag test for the current pointer position.
    void Drag(host::Vector2 screen);
    host::Camera* ActiveCamera() const;
};
