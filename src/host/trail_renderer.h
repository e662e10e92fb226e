#pragma once

#include <deque>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Leaves a fading ribbon behind its moving object: each point lives `time` seconds of game
// time; width and colour blend from the start (at the object) to the end (oldest point).
// A time of 0 draws nothing and forgets the points, so a jump leaves no streak.
// A trail with nothing to add or forget until its object moves or its oldest point's time is
// up is off the frame's passes (the setters below bring it back).
class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
public:
    // How long a point lives, in seconds of game time.
    float time() const { return time_; }
    void SetTime(float seconds);
    // Whether the moving object leaves new points.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting);
    // How far the object moves before it leaves the next point.
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance);

    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor{1, 1, 1, 0.6f};
    Color endColor{1, 1, 1, 0.0f};
    Sprite texture;

    // Forgets every point.
    void Clear() {
        points_.clear();
        WakeFrames();
    }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void Draw(DrawList& list) const override;

protected:
    void OnEnabled() override;
    void OnAfterFrame() override;

private:
    float time_ = 0.3f;
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    Vector3 lastPosition_{};  // where the object was at the last frame's update
    bool hasLastPosition_ = false;
    // The game time from which the oldest point may be gone.
    double OldestPointEnds() const;
    struct Point {
        Vector3 position;
        double born = 0;
    };
    std::deque<Point> points_;  // oldest first
};

}  // namespace host
