#pragma once

#include <deque>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Leaves a fading ribbon behind its moving object: each point lives `time` seconds of game
// time; width and colour blend from the start (at the object) to the end (oldest point).
// A time of 0 draws nothing and forgets the points, so a jump leaves no streak.
class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
public:
    float time = 0.3f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor{1, 1, 1, 0.6f};
    Color endColor{1, 1, 1, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    Sprite texture;

    // Forgets every point.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void Draw(DrawList& list) const override;

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    struct Point {
        Vector3 position;
        double born = 0;
    };
    std::deque<Point> points_;  // oldest first
};

}  // namespace host
