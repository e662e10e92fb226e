#include "host/trail_renderer.h"

#include <cstring>
#include <vector>

#include "host/strip_builder.h"
#include "host/clock.h"

namespace host {

void TrailRenderer::OnEnabled() {
    points_.clear();
    WakeFrames();
}

void TrailRenderer::SetTime(float seconds) {
    time_ = seconds;
    WakeFrames();
}

void TrailRenderer::SetEmitting(bool emitting) {
    emitting_ = emitting;
    WakeFrames();
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    minVertexDistance_ = distance;
    WakeFrames();
}

void TrailRenderer::OnAfterFrame() {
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
        WakeFramesAt(OldestPointEnds());
        WakeFramesOnMove();
    }
}

double TrailRenderer::OldestPointEnds() const {
    // A frame at this time or a hair later finds the point gone; waking a frame early only
    // costs a call that finds it still there.
    return points_.front().born + static_cast<double>(time_) - 1e-6;
}

void TrailRenderer::Draw(DrawList& list) const {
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
