#include "host/ui/widget.h"

namespace host {

ScreenRect WidgetPlacement::Place(const ScreenRect& parent, float scale) const {
    const float x0 = parent.x + parent.w * anchorMin.x + offsetMin.x * scale;
    const float y0 = parent.y + parent.h * anchorMin.y + offsetMin.y * scale;
    const float x1 = parent.x + parent.w * anchorMax.x + offsetMax.x * scale;
    const float y1 = parent.y + parent.h * anchorMax.y + offsetMax.y * scale;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

void Widget::Paint(Renderer&, const WidgetPaint&) const {}

}  // namespace host
