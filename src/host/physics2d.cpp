#include "host/physics2d.h"

#include <algorithm>
#include <cmath>

namespace host {

bool Collider2D::OverlapPoint(Vector2 world) const {
    const GameObject* go = gameObject();
    if (!go) return false;
    // A shape shrunk to nothing (a chip in the middle of a teleport) covers no point.
    const Vector3 scale = go->lossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    const Vector3 local = go->InverseTransformPoint({world.x, world.y, go->position().z});
    const float dx = local.x - offset.x;
    const float dy = local.y - offset.y;
    // A hair of slack so a point computed exactly on an edge (a cell border) is not lost to
    // rounding in the inverse transform.
    constexpr float kSlack = 1e-5f;
    if (shape == Shape::Circle) return dx * dx + dy * dy <= radius * radius + kSlack;
    return std::fabs(dx) <= size.x * 0.5f + kSlack && std::fabs(dy) <= size.y * 0.5f + kSlack;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> found;
    for (Collider2D* c : Scene::FindObjectsOfType<Collider2D>())
        if (c->OverlapPoint(world)) found.push_back(c);
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->CreationSerial() > b->CreationSerial();
    });
    return found;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    Collider2D* best = nullptr;
    for (Collider2D* c : Scene::FindObjectsOfType<Collider2D>())
        if ((!best || c->CreationSerial() > best->CreationSerial()) && c->OverlapPoint(world)) best = c;
    return best;
}

RaycastHit2D Physics2D::HitAt(Vector2 world) { return {OverlapPoint(world), world}; }

}  // namespace host
