#include "host/ui/button_widget.h"

namespace host {

bool ButtonWidget::Clickable() const { return interactable && IsRunning(); }

void ButtonWidget::Click() {
    if (!Clickable()) return;
    // The handler may destroy or hide this very button: call a copy.
    if (std::function<void()> f = onClick) f();
}

void ButtonWidget::Paint(Renderer& renderer, const WidgetPaint& paint) const {
    if (art.empty()) return;
    const float k = !Clickable() ? 0.55f : pressed_ ? 0.8f : 1.0f;
    Color c{color.r * k, color.g * k, color.b * k, color.a * paint.alpha};
    ScreenRect r = rect;
    if (pressed_) {
        // A pressed button sinks a little.
        const float d = 0.03f * std::min(r.w, r.h);
        r = {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
    }
    renderer.DrawSpriteSliced(art, r, border * paint.scale, c);
}

void ButtonWidget::PointerDown(Vector2) { pressed_ = true; }

void ButtonWidget::PointerUp(Vector2, bool inside) {
    const bool was = pressed_;
    pressed_ = false;
    if (was && inside) Click();
}

}  // namespace host
