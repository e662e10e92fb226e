#pragma once

#include "host/ui/widget.h"

namespace host {

// A window onto a taller content: the first widget under it scrolls up and down inside it,
// cut at its edges. Dragging moves the content with the pointer (or finger) and lets it glide
// on when released, slowing down; the mouse wheel moves it by steps. `position` is how far the
// content has scrolled, in reference pixels from its top; it stays within the content.
class ScrollPane : public Cloneable<ScrollPane, Widget> {
public:
    // Reference pixels.
    float position() const { return position_; }
    float velocity = 0;    // reference pixels a second, positive scrolls the content further
    float deceleration = 0.135f;  // share of the speed left after one second of gliding
    float wheelStep = 120;  // reference pixels per wheel notch

    // How far the content can scroll, in reference pixels (0 when it fits).
    float range() const { return range_; }
    // The view's height in reference pixels, as the last layout found it.
    float viewportHeight() const { return viewport_; }
    // Sets the position, kept within the content; stops the glide.
    void ScrollTo(float referencePixels);
    // Moves the position by the wheel's notches.
    void Wheel(float notches);

    // The canvas: the content's unscrolled height and the viewport's, in reference pixels.
    void SetExtents(float contentHeight, float viewportHeight);
    // A drag of the content began, moved to `y` (screen pixels), ended.
    void BeginDrag(float y);
    void Drag(float y, float scale);
    void EndDrag();
    bool dragging() const { return dragging_; }

    void Paint(Renderer& renderer, const WidgetPaint& paint) const override;

protected:
    void OnFrame() override;

private:
    // Every change of the position goes through here: the canvas lays out anew.
    void MoveTo(float to);

    float position_ = 0;
    float range_ = 0;
    float viewport_ = 0;
    bool dragging_ = false;
    float lastY_ = 0;
    float dragVelocity_ = 0;
    float moved_ = 0;
};

}  // namespace host
