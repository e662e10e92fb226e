#pragma once

#include <string>

#include "host/object.h"
#include "host/vector.h"

namespace host {

class DrawList;

// Base of every component that draws in the world (sprites, lines, trails, particles, world
// text): the 2D drawing layer it belongs to, its order within that layer and a colour that
// multiplies everything it draws. Layers are drawn in the order of the sorting-layer list,
// then by order, then far before near (larger z first), then in scene order.
class Drawable : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Multiplies the colour of everything drawn (its alpha fades the whole component).
    Color color{1, 1, 1, 1};
    // A hidden component keeps simulating (trails, particles) but draws nothing.
    bool visible = true;

    // Position of the sorting layer in the layer list (unknown names sort as "Default").
    int sortingLayerID() const;

    // Adds this frame's drawing to `list`, in world coordinates. Called only for visible
    // components that are active and enabled.
    virtual void Draw(DrawList& list) const = 0;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
};

}  // namespace host
