#include "host/ui/scroll_pane.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "host/clock.h"

namespace host {

void ScrollPane::MoveTo(float to) {
    if (std::bit_cast<std::uint32_t>(to) == std::bit_cast<std::uint32_t>(position_)) return;
    position_ = to;
    SceneObject::MarkLayoutChanged();
}

void ScrollPane::ScrollTo(float referencePixels) {
    // Before the first layout the range is unknown: the position is kept as asked and the
    // layout brings it within the content.
    MoveTo(viewport_ > 0 ? std::clamp(referencePixels, 0.0f, range_) : std::max(0.0f, referencePixels));
    velocity = 0;
}

void ScrollPane::Wheel(float notches) {
    ScrollTo(position_ - notches * wheelStep);
}

void ScrollPane::SetExtents(float contentHeight, float viewportHeight) {
    viewport_ = viewportHeight;
    range_ = std::max(0.0f, contentHeight - viewportHeight);
    MoveTo(std::clamp(position_, 0.0f, range_));
}

void ScrollPane::BeginDrag(float y) {
    dragging_ = true;
    lastY_ = y;
    dragVelocity_ = 0;
    moved_ = 0;
    velocity = 0;
}

void ScrollPane::Drag(float y, float scale) {
    if (!dragging_ || scale <= 0) return;
    const float d = (lastY_ - y) / scale;
    lastY_ = y;
    MoveTo(std::clamp(position_ + d, 0.0f, range_));
    moved_ += d;
}

void ScrollPane::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    velocity = dragVelocity_;
}

void ScrollPane::OnFrame() {
    // Interface motion runs on real time, so it goes on while the game clock stands.
    const float dt = std::min(Clock::realFrameTime(), 0.1f);
    if (dragging_) {
        // The speed of the last frames, for the glide once the finger lifts.
        if (dt > 0) dragVelocity_ = 0.6f * dragVelocity_ + 0.4f * (moved_ / dt);
        moved_ = 0;
        return;
    }
    if (velocity == 0 || dt <= 0) return;
    MoveTo(position_ + velocity * dt);
    if (position_ <= 0 || position_ >= range_) {
        MoveTo(std::clamp(position_, 0.0f, range_));
        velocity = 0;
        return;
    }
    velocity *= std::pow(deceleration, dt);
    if (std::fabs(velocity) < 5) velocity = 0;
}

void ScrollPane::Paint(Renderer& renderer, const WidgetPaint& paint) const {
    if (color.a <= 0 || range_ <= 0) return;
    // A thin bar at the right edge shows where in the content the view is.
    const float share = rect.h / (rect.h + range_ * paint.scale);
    const float barH = std::max(40 * paint.scale, rect.h * share);
    const float y = rect.y + (rect.h - barH) * (range_ > 0 ? position_ / range_ : 0);
    renderer.FillRect({rect.x + rect.w - 10 * paint.scale, y, 6 * paint.scale, barH},
                      {1, 1, 1, 0.35f * paint.alpha * color.a});
}

}  // namespace host
