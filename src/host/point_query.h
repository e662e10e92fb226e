#pragma once

#include <cstdint>
#include <vector>

#include "host/object.h"
#include "host/vector.h"

namespace host {

// A 2D shape on a scene object that the point query can find: a box of `size` or a circle of
// `radius`, centred at `offset`, all in the object's local units, so the shape follows the
// object's position, rotation and scale.
class HitArea : public Cloneable<HitArea> {
public:
    enum class Shape : std::uint8_t { Box, Circle };

    Shape shape = Shape::Box;
    Vector2 size{1.0f, 1.0f};
    float radius = 0.5f;
    Vector2 offset;

    // Whether the world point lies inside the shape (edges included).
    bool Contains(Vector2 world) const;
};

// The result of a point query: the collider found, if any, and the point asked.
struct PointHit {
    Ref<HitArea> collider;
    Vector2 point;

    explicit operator bool() const { return collider.Get() != nullptr; }
    // The object of the collider hit; nullptr when nothing was hit or it is gone.
    SceneObject* sceneObject() const {
        HitArea* c = collider.Get();
        return c ? c->sceneObject() : nullptr;
    }
};

// Point queries against every active, enabled collider in play (templates never count).
class PointQuery {
public:
    // The collider at a world point; where several overlap, the one created last (the one
    // drawn on top when the board builds chips after cells). nullptr when none.
    static HitArea* At(Vector2 world);
    // Every collider at the point, the one created last first.
    static std::vector<HitArea*> AllAt(Vector2 world);
    // The point query as a hit record, for callers that keep the last result.
    static PointHit HitAt(Vector2 world);
};

}  // namespace host
