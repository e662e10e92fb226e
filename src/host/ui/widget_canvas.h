#pragma once

#include <string>
#include <vector>

#include "host/screen_painter.h"
#include "host/ui/widget.h"

namespace host {

class ScrollPane;

// The root of an interface tree: every frame it places the widgets under its object (the
// screen is its rectangle), hands them the pointer and the wheel, and paints them in tree
// order, parents before children, through the renderer (which draws nothing headless, so a
// headless run lays out and clicks the same tree). Sizes are reference pixels: the scale
// follows the window, one reference pixel being 1/`referenceSize` of the screen's shorter
// side; on a screen wider than tall a widget with a landscape placement uses it.
class WidgetCanvas : public Cloneable<WidgetCanvas, ScreenPainter> {
public:
    float referenceSize = 1080;
    // How far (reference pixels) a press may move before a scroll view around it takes it.
    float dragThreshold = 14;

    // Screen pixels per reference pixel on the current screen.
    float Scale() const;
    static bool LandscapeScreen();

    // Places every active widget under the canvas for the current screen.
    void Layout();

    // A widget the pointer can use now, where it is and what it is called.
    struct Target {
        Widget* widget = nullptr;
        std::string name;
        ScreenRect rect;
    };
    // The buttons and switches that a click would reach now (enabled, active, not cut away by
    // a scroll view, on the screen), top to bottom, then left to right.
    std::vector<Target> ClickTargets();
    // The texts showing now (not empty, not faded out), in the same order.
    std::vector<std::string> VisibleTexts();
    // Whether a press at this screen point belongs to the interface.
    bool Covers(Vector2 screen);

    void Paint(Renderer& renderer) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    struct Placed {
        Widget* widget;
        float alpha;
        bool interactable;
        int depth;
        std::size_t end;  // index past the last widget under this one
    };
    std::vector<Placed> placed_;
    Ref<Widget> captured_;
    Ref<ScrollPane> capturedPane_;
    Vector2 pressAt_;
    bool scrolling_ = false;

    void PlaceTree(SceneObject* go, const ScreenRect& parent, const ScreenRect& visible, float alpha,
                   bool interactable, int depth, float scale, bool landscape);
    Widget* HitTest(Vector2 at, bool pointerOnly);
    ScrollPane* PaneAround(Widget* widget, Vector2 at);
    void HandlePointer();
};

}  // namespace host
