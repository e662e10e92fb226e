#pragma once

#include <optional>

#include "host/object.h"
#include "host/renderer.h"
#include "host/vector.h"

namespace host {

// Where a widget's rectangle lies inside its parent's: the anchors are fractions of the
// parent's rectangle ((0, 0) its top left, (1, 1) its bottom right), the offsets are reference
// pixels added to the anchored corners (offsetMin to the top left, offsetMax to the bottom
// right). Anchors at one point with offsets around it make a box of fixed size; anchors at the
// parent's corners with zero offsets fill the parent.
struct WidgetPlacement {
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};

    // The rectangle inside `parent` at `scale` screen pixels per reference pixel.
    ScreenRect Place(const ScreenRect& parent, float scale) const;
    // The same numbers to the bit (a -0 for a 0 counts as a change).
    bool SameAs(const WidgetPlacement& other) const;
};

// What a widget's painting needs beyond its rectangle.
struct WidgetPaint {
    float scale = 1;  // screen pixels per reference pixel
    float alpha = 1;  // the fade of the groups above it
};

// A rectangle of the interface on its scene object. The canvas above it places it from its
// placement (or its landscape placement on a screen wider than tall), paints it, and hands it
// the pointer. A plain Widget is an invisible frame for the widgets under it. What the canvas
// places by is set through setters, which tell the canvas to lay out anew.
class Widget : public Cloneable<Widget> {
public:
    // A press inside belongs to the interface, never to the board under it.
    bool blocksPointer = false;
    Color color{1, 1, 1, 1};

    const WidgetPlacement& placement() const { return placement_; }
    void SetPlacement(const WidgetPlacement& p);
    const std::optional<WidgetPlacement>& landscape() const { return landscape_; }
    void SetLandscape(const std::optional<WidgetPlacement>& p);
    // With a count, the shown children are laid out in rows of that many equal cells, each
    // row centred, and each child is placed inside its cell instead of the whole box (a row
    // of the colours still to collect).
    int flowColumns() const { return flowColumns_; }
    void SetFlowColumns(int columns);

    // Where the widget lies on the screen now, as the last layout placed it.
    ScreenRect rect;
    // Whether a canvas has placed it: from then on its rectangle changes only when an
    // interface is laid out anew (SceneObject::LayoutDone). A copy has not been placed.
    bool laidOut() const { return laidOut_.on; }
    // The part of the screen the widget may show in (scroll views cut their content).
    ScreenRect visibleArea;

    const WidgetPlacement& CurrentPlacement(bool landscapeScreen) const {
        return landscapeScreen && landscape_ ? *landscape_ : placement_;
    }

    virtual void Paint(Renderer& renderer, const WidgetPaint& paint) const;
    // Whether the pointer may press this widget.
    virtual bool TakesPointer() const { return false; }
    // Pointer capture: a press went down on the widget, moved while held, came up.
    virtual void PointerDown(Vector2 at) { (void)at; }
    virtual void PointerDrag(Vector2 at) { (void)at; }
    virtual void PointerUp(Vector2 at, bool inside) {
        (void)at;
        (void)inside;
    }
    // The press left the widget to a scroll view around it.
    virtual void PointerCancel() {}

private:
    friend class WidgetCanvas;
    struct LaidOut {
        bool on = false;
        LaidOut() = default;
        LaidOut(const LaidOut&) {}
        LaidOut& operator=(const LaidOut&) {
            on = false;
            return *this;
        }
    };
    LaidOut laidOut_;
    WidgetPlacement placement_;
    std::optional<WidgetPlacement> landscape_;
    int flowColumns_ = 0;
};

}  // namespace host
