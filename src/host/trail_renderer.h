#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Leaves a fading ribbon behind its moving object: each point lives `time` seconds of game
// time; width and colour blend from the start (at the object) to the end (oldest point).
// A time of 0 draws nothing and forgets the points, so a jump leaves no streak.
// A trail with nothing to add or forget until its object moves or its oldest point's time is
// up is off the frame's passes (the setters below bring it back). A still one rests: off the
// passes until its object moves, it costs nothing while its points run out and its last one is
// renewed where it stands. The passes it sleeps through are worked out from their game times when
// its points are next read or it wakes, to the same points and times as a trail that ran every
// frame. Where nothing draws (Scene::unseen), it keeps no points at all.
class TrailRenderer : public Cloneable<TrailRenderer, Drawable> {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;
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
        CatchUp();
        return static_cast<int>(count_);
    }
    // A point of the ribbon (0: the oldest) and the game time the object left it.
    struct Point {
        Vector3 position;
        double born = 0;
    };
    Point PointAt(int index) const {
        CatchUp();
        if (index < 0 || static_cast<std::uint32_t>(index) >= count_) throw std::out_of_range("TrailRenderer::PointAt");
        return at(static_cast<std::uint32_t>(index));
    }

    void Draw(DrawList& list) const override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;

private:
    float time_ = 0.3f;
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    Vector3 lastPosition_{};  // where the object was at the last frame's update
    bool hasLastPosition_ = false;

    // A still trail's rest. Declared before the points: a copy of a resting trail catches the
    // original up first, so that the points it copies are those of now; the copy starts awake.
    struct Rest {
        Rest() = default;
        Rest(const Rest& other);
        Rest& operator=(const Rest&) = delete;
        ~Rest();
        // Leaves the rest as it stands.
        void Leave();
        const TrailRenderer* trail = nullptr;  // the trail while it rests, else none
        std::uint32_t place = 0;               // its place among the resting trails
        // The first frame (Scene::FrameStamp) whose OnAfterFrame pass it has not been aged by.
        std::uint64_t next = 0;
        // The frame of the last renewal of its last point worked out (0: none yet), and the
        // frames from the one before: where the search for the next renewal looks first.
        std::uint64_t renewed = 0;
        std::uint32_t stride = 0;
    };
    mutable Rest rest_;

    // The points, oldest first, in a ring whose size is a power of two: count_ of them from
    // head_ on. It holds no room until the first point comes and grows as it must.
    mutable std::vector<Point> ring_;
    mutable std::uint32_t head_ = 0;
    mutable std::uint32_t count_ = 0;
    std::uint32_t mask_ = 0;  // the ring's size less one
    bool empty() const { return count_ == 0; }
    Point& at(std::uint32_t i) const { return ring_[(head_ + i) & mask_]; }
    Point& front() const { return ring_[head_]; }
    Point& back() const { return at(count_ - 1); }
    void PopFront() const {
        head_ = (head_ + 1) & mask_;
        --count_;
    }
    void PushBack(const Point& point);
    // Full (or not made yet): a ring of twice the room.
    [[gnu::noinline]] void GrowRing();
    void ClearPoints() { head_ = count_ = 0; }

    // The game time from which the oldest point may be gone.
    double OldestPointEnds() const;
    // Still where it stands and asleep until it moves, from the frame's pass now running.
    void StartResting();
    // Catches up and leaves the rest: from here it runs (or stops) as any trail.
    void StopResting();
    // Ages a resting trail's points as the passes since it last caught up did.
    void CatchUp() const {
        if (rest_.trail) CatchUpPasses();
    }
    void CatchUpPasses() const;
    // What the pass at game time `now` makes of a still trail's points; whether it renewed the last.
    bool Age(double now) const;
    // Notes the game time of the OnAfterFrame pass beginning, while any trail rests.
    static void NoteAfterPass();
};

}  // namespace host
