/*
 * Draws nothing when fully faded or under a pixel in size; an empty sprite becomes a flat fill,
 * and a border wins over keepAspect.
 */
#include "host/ui/image_widget.h"

#include <algorithm>

namespace host {

void ImageWidget::Paint(Renderer& renderer, const WidgetPaint& paint) const {
    Color c = color;
    c.a *= paint.alpha;
    if (c.a <= 0 || rect.w < 1 || rect.h < 1) return;
    if (sprite.empty()) {
        renderer.FillRect(rect, c);
    } else if (border > 0) {
        renderer.DrawSpriteSliced(sprite, rect, border * paint.scale, c);
    } else if (keepAspect) {
        // A 200 by 100 rectangle gives a 100 square, 50 in from the left.
        const float s = std::min(rect.w, rect.h);
        renderer.DrawSprite(sprite, {rect.x + (rect.w - s) / 2, rect.y + (rect.h - s) / 2, s, s}, c);
    } else {
        renderer.DrawSprite(sprite, rect, c);
    }
}

}  // namespace host
