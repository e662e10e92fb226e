/*
 * Keeps a number within its range and paints it as a bar or a knob on a track. Pointer input
 * reaches the value through Flip or DragTo, which both store it with SetValue and then run the
 * callback themselves, so setting from code stays silent. Painting reads only the fraction, never
 * the raw value.
 */
#include "host/ui/slider_widget.h"

#include <algorithm>
#include <cmath>

namespace host {

void SliderWidget::SetValue(float v) {
    // The ends may be given in reverse, but std::clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp and be stored.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

float SliderWidget::Fraction() const {
    const float span = maxValue - minValue;
    // Reversed ends work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return span != 0 ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void SliderWidget::Flip() {
    if (!Clickable()) return;
    SetValue(Fraction() >= 0.5f ? minValue : maxValue);
    // Runs a copy, so the handler may replace onValueChanged or destroy this slider.
    if (std::function<void()> f = onValueChanged) f();
}

void SliderWidget::Paint(Renderer& renderer, const WidgetPaint& paint) const {
    const auto faded = [&](Color c) {
        // A bar is never clickable, so it is exempt from the greying.
        c.a *= paint.alpha * (Clickable() || style == Style::Bar ? 1.0f : 0.55f);
        return c;
    };
    const float f = Fraction();
    if (style == Style::Bar) {
        const float pad = std::max(1.0f, rect.h * 0.14f);
        renderer.FillRect({rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad}, faded(backColor));
        if (f > 0) {
            renderer.FillRect({rect.x, rect.y, rect.w * f, rect.h}, faded(fillColor));
            Color shine{std::min(1.0f, fillColor.r + 0.2f), std::min(1.0f, fillColor.g + 0.2f),
                        std::min(1.0f, fillColor.b + 0.35f), fillColor.a};
            renderer.FillRect({rect.x, rect.y, rect.w * f, rect.h * 0.4f}, faded(shine));
        }
        return;
    }
    // A rounded track and a knob: the switch's knob at one end, the track's anywhere along it.
    const float h = rect.h;
    const Color track = f >= 0.5f || style == Style::Track ? Color{0.30f, 0.75f, 0.35f, 1} : Color{0.35f, 0.30f, 0.45f, 1};
    renderer.DrawSpriteSliced("button_blue", rect, h * 0.45f, faded(Color{track.r, track.g, track.b, 1}));
    const float knob = h * 0.86f;
    // The knob's travel is the width less the height: at 300 by 100 it is 86 wide and x runs from
    // 7 to 207, leaving 7 at each end.
    const float x = rect.x + (h - knob) / 2 + (rect.w - h) * f;
    renderer.DrawSprite("ring", {x, rect.y + (h - knob) / 2, knob, knob}, faded(Color{1, 1, 1, 1}));
}

void SliderWidget::PointerDown(Vector2 at) {
    pressed_ = true;
    if (style == Style::Track) DragTo(at);
}

void SliderWidget::PointerDrag(Vector2 at) {
    if (pressed_ && style == Style::Track) DragTo(at);
}

void SliderWidget::PointerUp(Vector2, bool inside) {
    const bool was = pressed_;
    pressed_ = false;
    if (was && inside && style == Style::Switch) Flip();
}

void SliderWidget::DragTo(Vector2 at) {
    if (rect.w <= 0) return;
    const float before = value_;
    SetValue(minValue + (maxValue - minValue) * std::clamp((at.x - rect.x) / rect.w, 0.0f, 1.0f));
    // With wholeNumbers, small moves that round to the same number call nothing.
    if (value_ != before)
        if (std::function<void()> f = onValueChanged) f();
}

}  // namespace host
