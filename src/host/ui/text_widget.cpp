#include "host/ui/text_widget.h"

#include <algorithm>

namespace host {

TextDraw TextWidget::Fit(Renderer& renderer, const TextWidget& w, const ScreenRect& box, float scale) {
    TextDraw t;
    t.text = w.text;
    t.bold = w.bold;
    t.align = w.align;
    t.color = w.color;
    t.outlineColor = w.outlineColor;
    if (w.text.empty() || box.w < 1 || box.h < 1) {
        t.text.clear();
        return t;
    }
    // One line when it fits; otherwise wrapped at the box's width. A wrapped block goes without
    // an outline, which would not break its lines where the glyphs do. An outline stands out
    // of the glyphs on each side: it is given room.
    const auto fits = [&](float px, bool wrapped) {
        t.pixelHeight = px;
        t.outline = w.outline > 0 && !wrapped ? std::max(1.0f, px * w.outline) : 0;
        t.maxWidth = wrapped ? std::max(1.0f, box.w) : 0;
        const Vector2 size = renderer.MeasureText(t);
        return size.x + 2 * t.outline <= box.w + 0.5f && size.y + 2 * t.outline <= box.h + 0.5f;
    };
    // Lines break between words only: a wrap that would have to cut a word is no fit.
    const auto wordsFit = [&](float px) {
        TextDraw word = t;
        word.pixelHeight = px;
        word.outline = 0;
        word.maxWidth = 0;
        std::size_t start = 0;
        while (start <= w.text.size()) {
            std::size_t end = w.text.get().find_first_of(" \n", start);
            if (end == std::string::npos) end = w.text.size();
            if (end > start) {
                word.text = w.text.substr(start, end - start);
                if (renderer.MeasureText(word).x > box.w + 0.5f) return false;
            }
            start = end + 1;
        }
        return true;
    };
    const bool breakable = w.wrap && w.text.get().find_first_of(" \n") != std::string::npos;
    const auto fitsAny = [&](float px) { return fits(px, false) || (breakable && wordsFit(px) && fits(px, true)); };
    float px = std::min(w.fontSize * scale, box.h);
    const float preferredMin = std::max(1.0f, w.minFontSize * scale);
    // Shrink in small steps down to the preferred minimum, then on in bigger ones.
    while (px > 1 && !fitsAny(px)) px = px > preferredMin ? std::max(preferredMin, px * 0.93f) : px * 0.85f;
    if (px <= 1 && !fitsAny(px)) t.text.clear();
    return t;
}

void TextWidget::Paint(Renderer& renderer, const WidgetPaint& paint) const {
    TextDraw t = Fit(renderer, *this, rect, paint.scale);
    if (t.text.empty()) return;
    t.color.a *= paint.alpha;
    t.outlineColor.a *= paint.alpha;
    // Placed by alignment inside the box, centred vertically.
    const float x = align < 0 ? rect.x + t.outline : align > 0 ? rect.x + rect.w - t.outline : rect.x + rect.w / 2;
    t.position = {x, rect.y + rect.h / 2};
    t.alignment = {align < 0 ? 0.0f : align > 0 ? 1.0f : 0.5f, 0.5f};
    renderer.DrawText(t);
}

}  // namespace host
