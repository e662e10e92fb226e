/*
 * Turns anchors and offsets into screen rectangles, and lets a setter mark the layout changed only
 * when its value differs, so repeated sets cost no layout.
 */
#include "host/ui/widget.h"

#include <cstring>

namespace host {

ScreenRect WidgetPlacement::Place(const ScreenRect& parent, float scale) const {
    const float x0 = parent.x + parent.w * anchorMin.x + offsetMin.x * scale;
    const float y0 = parent.y + parent.h * anchorMin.y + offsetMin.y * scale;
    const float x1 = parent.x + parent.w * anchorMax.x + offsetMax.x * scale;
    const float y1 = parent.y + parent.h * anchorMax.y + offsetMax.y * scale;
    // Corners that cross give zero size, not a negative one.
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

bool WidgetPlacement::SameAs(const WidgetPlacement& other) const {
    // memcmp would also compare padding, so the build stops unless the struct is exactly eight
    // floats.
    static_assert(sizeof(WidgetPlacement) == 8 * sizeof(float));
    return std::memcmp(this, &other, sizeof other) == 0;
}

void Widget::Paint(Renderer&, const WidgetPaint&) const {}

void Widget::SetPlacement(const WidgetPlacement& p) {
    if (p.SameAs(placement_)) return;
    placement_ = p;
    SceneObject::MarkLayoutChanged();
}

void Widget::SetLandscape(const std::optional<WidgetPlacement>& p) {
    // Unchanged means both empty or both holding the same bits; the first test keeps an empty
    // landscape_ from being dereferenced.
    if (p.has_value() == landscape_.has_value() && (!p || p->SameAs(*landscape_))) return;
    landscape_ = p;
    SceneObject::MarkLayoutChanged();
}

void Widget::SetFlowColumns(int columns) {
    if (columns == flowColumns_) return;
    flowColumns_ = columns;
    SceneObject::MarkLayoutChanged();
}

}  // namespace host
