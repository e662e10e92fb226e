#pragma once

#include <string>

#include "host/ui/widget.h"
#include "host/watched.h"

namespace host {

// Text that fits its box: it wraps at the box's width, then shrinks from `fontSize` towards
// `minFontSize` until it fits, and below that if it must, so that it never spills out.
class TextWidget : public Cloneable<TextWidget, Widget> {
public:
    Watched<std::string> text;  // UTF-8
    float fontSize = 48;     // reference pixels, the height of one line
    float minFontSize = 20;  // reference pixels
    bool bold = true;
    bool wrap = true;
    int align = 0;  // -1 left, 0 centre, 1 right
    Color outlineColor{0.16f, 0.06f, 0.28f, 1};
    float outline = 0.08f;  // share of the line height; 0 for none

    // The text as it would be drawn inside `box` (its size chosen, its wrap width set), or
    // an empty text when nothing fits.
    static TextDraw Fit(Renderer& renderer, const TextWidget& widget, const ScreenRect& box, float scale);

    void Paint(Renderer& renderer, const WidgetPaint& paint) const override;
};

}  // namespace host
