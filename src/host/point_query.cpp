#include "host/point_query.h"

#include <algorithm>
#include <cmath>

namespace host {

bool HitArea::Contains(Vector2 world) const {
    const SceneObject* go = sceneObject();
    if (!go) return false;
    // A shape shrunk to nothing (a chip in the middle of a teleport) covers no point.
    const Vector3 scale = go->worldScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    const Vector3 local = go->WorldToLocal({world.x, world.y, go->position().z});
    const float dx = local.x - offset.x;
    const float dy = local.y - offset.y;
    // A hair of slack so a point computed exactly on an edge (a cell border) is not lost to
    // rounding in the inverse transform.
    constexpr float kSlack = 1e-5f;
    if (shape == Shape::Circle) return dx * dx + dy * dy <= radius * radius + kSlack;
    return std::fabs(dx) <= size.x * 0.5f + kSlack && std::fabs(dy) <= size.y * 0.5f + kSlack;
}

std::vector<HitArea*> PointQuery::AllAt(Vector2 world) {
    std::vector<HitArea*> found;
    for (HitArea* c : Scene::FindAll<HitArea>())
        if (c->Contains(world)) found.push_back(c);
    std::sort(found.begin(), found.end(), [](const HitArea* a, const HitArea* b) {
        return a->CreationSerial() > b->CreationSerial();
    });
    return found;
}

HitArea* PointQuery::At(Vector2 world) {
    HitArea* best = nullptr;
    for (HitArea* c : Scene::FindAll<HitArea>())
        if ((!best || c->CreationSerial() > best->CreationSerial()) && c->Contains(world)) best = c;
    return best;
}

PointHit PointQuery::HitAt(Vector2 world) { return {At(world), world}; }

}  // namespace host
