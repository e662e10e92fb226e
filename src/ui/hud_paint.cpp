/*
 * Draws the shared panel, text and button; no state is kept, and sizes follow `u` or the given
 * rectangle and height.
 */
#include "ui/hud_paint.h"

#include <algorithm>
#include <string>

namespace HudPaint {

void Panel(host::Renderer& r, const host::ScreenRect& rect, float u) {
    r.DrawSpriteSliced("panel", rect, 44 * u, {1, 1, 1, 0.96f});
}

void Text(host::Renderer& r, std::string_view text, float x, float y, float height, const host::Color& color,
          bool bold, float maxWidth) {
    host::TextDraw t;
    t.text = std::string(text);
    t.position = {x, y};
    t.alignment = {0.5f, 0.5f};
    t.pixelHeight = height;
    t.color = color;
    t.bold = bold;
    t.maxWidth = maxWidth;
    // Wrapped blocks go without an outline: it would not follow the wrapped lines.
    t.outlineColor = ink;
    // 8% of the text height but at least one pixel: height 50 gives 4, height 10 gives 1.
    t.outline = maxWidth > 0 ? 0 : std::max(1.0f, height * 0.08f);
    r.DrawText(t);
}

void Button(host::Renderer& r, const host::ScreenRect& rect, std::string_view art, std::string_view icon,
            std::string_view label, float u, bool pressed) {
    const float k = pressed ? 0.8f : 1.0f;
    r.DrawSpriteSliced(art, rect, 30 * u, {k, k, k, 1});
    const float iconSize = rect.h * 0.52f;
    float textX = rect.x + rect.w * 0.5f;
    if (!icon.empty()) {
        const float ix = rect.x + rect.h * 0.25f;
        r.DrawSprite(icon, {ix, rect.y + (rect.h - iconSize) * 0.46f, iconSize, iconSize}, {1, 1, 1, 1});
        // Centres the label between the icon's right edge and the button's: x 0, w 200 and h 100
        // give ix 25, iconSize 52 and textX 138.5.
        textX = rect.x + (ix - rect.x + iconSize + rect.w) * 0.5f;
    }
    Text(r, label, textX, rect.y + rect.h * 0.46f, rect.h * 0.34f, white);
}

}  // namespace HudPaint
