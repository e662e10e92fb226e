#pragma once

#include <deque>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Leaves a fading ribbon behind its moving object: each point lives `time` seconds of game
// time; width and colour blend from the start (at the object) to the end (oldest point).
// A time of 0 draws nothing and forgets the points, so a jump leaves no streak.
// A trail with nothing to add or forget until its object moves or its oldest point's time is
// up is off the frame's passes (the setters below bring it back). A still one stays off them
// while its points run out and its last one is renewed where it stands: an alarm marks the
// frame of each change, which is made when the points are next read or the trail wakes, to the
// same points and times as a trail that ran every frame.
class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);
    TrailRenderer& operator=(const TrailRenderer&) = delete;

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
    void Clear();
    int positionCount() const {
        Settle(false);
        return static_cast<int>(points_.size());
    }
    // A point of the ribbon (0: the oldest) and the game time the object left it.
    struct Point {
        Vector3 position;
        double born = 0;
    };
    Point PointAt(int index) const {
        Settle(false);
        return points_.at(static_cast<std::size_t>(index));
    }

    void Draw(DrawList& list) const override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;
    void OnAlarm() override;

private:
    float time_ = 0.3f;
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    Vector3 lastPosition_{};  // where the object was at the last frame's update
    bool hasLastPosition_ = false;
    // The game time from which the oldest point may be gone.
    double OldestPointEnds() const;
    mutable std::deque<Point> points_;  // oldest first

    // Still and asleep until it moves: the points change only where the frame's pass would have
    // aged them, at the frames the alarm marks.
    bool resting_ = false;
    // A frame (Scene::FrameStamp) whose OnAfterFrame pass ages the points at game time dueTime_,
    // if it goes past this trail; 0 for none.
    mutable std::uint64_t dueFrame_ = 0;
    mutable double dueTime_ = 0;
    // Makes the change of dueFrame_ if its pass went past this trail. `final`: the trail runs
    // from here itself (woken, or stopped), so a change still to come in this frame is dropped.
    void Settle(bool final) const {
        if (dueFrame_ != 0) SettleDue(final);
    }
    void SettleDue(bool final) const;
    // What the pass makes of the still trail's points at game time `now`.
    void Age(double now) const;
    // Settles and leaves the rest: from here it runs (or stops) as any trail.
    void StopResting();
};

}  // namespace host
