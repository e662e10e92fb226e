#include "host/trail_renderer.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "host/strip_builder.h"
#include "host/clock.h"

namespace host {

TrailRenderer::TrailRenderer(const TrailRenderer& other) : Cloneable<TrailRenderer, Drawable>(other) {
    other.Settle(false);
    startWidth = other.startWidth;
    endWidth = other.endWidth;
    widthMultiplier = other.widthMultiplier;
    startColor = other.startColor;
    endColor = other.endColor;
    texture = other.texture;
    time_ = other.time_;
    minVertexDistance_ = other.minVertexDistance_;
    emitting_ = other.emitting_;
    lastPosition_ = other.lastPosition_;
    hasLastPosition_ = other.hasLastPosition_;
    points_ = other.points_;  // the copy starts awake, not resting
}

void TrailRenderer::Clear() {
    StopResting();
    points_.clear();
    WakeFrames();
}

void TrailRenderer::OnEnabled() {
    StopResting();
    points_.clear();
    WakeFrames();
}

void TrailRenderer::OnDisabled() { StopResting(); }

void TrailRenderer::SetTime(float seconds) {
    StopResting();
    time_ = seconds;
    WakeFrames();
}

void TrailRenderer::SetEmitting(bool emitting) {
    StopResting();
    emitting_ = emitting;
    WakeFrames();
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    StopResting();
    minVertexDistance_ = distance;
    WakeFrames();
}

void TrailRenderer::StopResting() {
    if (!resting_) return;
    Settle(true);
    resting_ = false;
    CancelAlarm();
}

void TrailRenderer::SettleDue(bool final) const {
    if (AfterFramePassWentPast(dueFrame_)) {
        Age(dueTime_);
    } else if (!final && dueFrame_ == Scene::FrameStamp()) {
        return;  // its pass may still come in this frame
    }
    dueFrame_ = 0;
}

void TrailRenderer::Age(double now) const {
    // As OnAfterFrame below on a still trail: the oldest points go; the last one gone, the
    // object leaves a new one where it stands (in the place of the last, which is the same).
    while (now - points_.front().born > time_) {
        if (&points_.front() == &points_.back()) {
            points_.front() = {lastPosition_, now};
            return;
        }
        points_.pop_front();
    }
}

void TrailRenderer::OnAlarm() {
    if (!resting_) return;
    Settle(false);  // an earlier frame's change comes first
    // The frame that now begins would wake the trail: does its pass age the points?
    const double now = Clock::timeAsDouble();
    const double first = points_.front().born;
    if (!(now - first > time_)) {
        AlarmAt(OldestPointEnds());  // a hair early: the next frame looks again
        return;
    }
    dueFrame_ = Scene::FrameStamp();
    dueTime_ = now;
    // The oldest point once that is done: the first one left, or the new one.
    double oldest = now;
    if (&points_.front() != &points_.back())
        for (auto it = std::next(points_.begin()); it != points_.end(); ++it)
            if (!(now - it->born > time_)) {
                oldest = it->born;
                break;
            }
    AlarmAt(oldest + static_cast<double>(time_) - 1e-6);
}

void TrailRenderer::OnAfterFrame() {
    StopResting();
    if (points_.empty() && !emitting_) {
        SleepFrames();  // nothing to age and nothing to add until it emits again
        return;
    }
    const double now = Clock::timeAsDouble();
    if (time_ <= 0) {
        points_.clear();
        SleepFrames();  // forgets every point each frame: nothing to do until the time is set
        return;
    }
    while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
    if (!emitting_) {
        // Fading out: the next thing to happen is the oldest point's end.
        if (!points_.empty()) {
            SleepFrames();
            WakeFramesAt(OldestPointEnds());
        }
        return;
    }
    const Vector3 p = sceneObject()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance_)
        points_.push_back({p, now});
    // Still since the last frame, the trail only waits for its oldest point's end or a move
    // (while it moves, it stays on the passes). A trail that would add a point at every
    // frame without moving never rests.
    const bool still = hasLastPosition_ && std::memcmp(&p, &lastPosition_, sizeof p) == 0;
    lastPosition_ = p;
    hasLastPosition_ = true;
    if (still && minVertexDistance_ > 0 && Vector3::Distance(points_.back().position, p) < minVertexDistance_) {
        SleepFrames();
        WakeFramesOnMove();
        resting_ = true;
        AlarmAt(OldestPointEnds());
    }
}

double TrailRenderer::OldestPointEnds() const {
    // A frame at this time or a hair later finds the point gone; waking a frame early only
    // costs a call that finds it still there.
    return points_.front().born + static_cast<double>(time_) - 1e-6;
}

void TrailRenderer::Draw(DrawList& list) const {
    Settle(false);
    if (time_ <= 0 || points_.empty()) return;
    const double now = Clock::timeAsDouble();
    std::vector<StripPoint> pts;
    pts.reserve(points_.size() + 1);
    auto add = [&](const Vector3& pos, double born) {
        const float t = Clamp01(static_cast<float>((now - born) / time_));
        const Color c{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
                      Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
        pts.push_back({{pos.x, pos.y}, Lerp(startWidth, endWidth, t) * widthMultiplier, c});
    };
    // Newest first: the head follows the object itself.
    const Vector3 head = sceneObject()->position();
    add(head, now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->born);
    if (pts.size() < 2) return;
    AddStrip(list, *this, head.z, pts, texture.name());
}

}  // namespace host
