#pragma once

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Draws one sprite on its object, centred on the sprite's pivot and turned, scaled and
// mirrored with the object. `color` tints it (white keeps the art as drawn).
class SpriteRenderer : public Cloneable<SpriteRenderer, Drawable> {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
    // World size to draw at; zero keeps the sprite's own size.
    Vector2 drawSize{0, 0};
    // Stretch nine-slice art (a frame, a panel) to drawSize keeping its corners' size.
    bool sliced = false;
    // Drawn this far from where the object stands (world units); where it stands is unchanged.
    Vector3 drawOffset{};

    // The size drawn, before the object's scale.
    Vector2 Size() const;
    void Draw(DrawList& list) const override;
};

}  // namespace host
