#include "host/trail_renderer.h"

#include <vector>

#include "host/strip_builder.h"
#include "host/clock.h"

namespace host {

void TrailRenderer::OnEnabled() { points_.clear(); }

void TrailRenderer::OnAfterFrame() {
    if (points_.empty() && !emitting) return;  // nothing to age and nothing to add
    const double now = Clock::timeAsDouble();
    if (time <= 0) {
        points_.clear();
        return;
    }
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const Vector3 p = sceneObject()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::Draw(DrawList& list) const {
    if (time <= 0 || points_.empty()) return;
    const double now = Clock::timeAsDouble();
    std::vector<StripPoint> pts;
    pts.reserve(points_.size() + 1);
    auto add = [&](const Vector3& pos, double born) {
        const float t = Clamp01(static_cast<float>((now - born) / time));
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
