#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/screen_painter.h"
#include "host/ui/widget.h"
#include "host/watched.h"

namespace host {

class ScrollPane;

// The root of an interface tree: it places the widgets under its object (the screen is its
// rectangle) whenever something they are placed by changed, hands them the pointer and the wheel every frame, and paints them in tree
// order, parents before children, through the renderer (which draws nothing headless, so a
// headless run lays out and clicks the same tree). Sizes are reference pixels: the scale
// follows the window, one reference pixel being 1/`referenceSize` of the screen's shorter
// side; on a screen wider than tall a widget with a landscape placement uses it.
class WidgetCanvas : public Cloneable<WidgetCanvas, ScreenPainter> {
public:
    Watched<float> referenceSize = 1080.0f;
    // How far (reference pixels) a press may move before a scroll view around it takes it.
    float dragThreshold = 14;

    // Screen pixels per reference pixel on the current screen.
    float Scale() const;
    static bool LandscapeScreen();

    // Places every active widget under the canvas for the current screen. Nothing is done
    // when nothing a layout reads changed since the last one (the screen, `referenceSize`, and
    // what raises SceneObject::LayoutGeneration): the last placement stands as it was.
    void Layout();
    // How many times the tree was placed anew.
    std::uint64_t layoutCount() const { return laidOutFor_.count; }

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

    // Keys and controllers: the arrows (D-pad, stick) move a focus between the buttons and
    // switches a click would reach, nearest first in the direction asked; Tab goes on in
    // screen order; Return (south button) clicks the focused one. The focus shows from the
    // first key and hides when the pointer moves; a scroll view brings the focused button in.
    // While `navigationElsewhere` answers true (the board takes the keys) the canvas waits
    // for Tab before it takes them, and gives them back on the back key.
    std::function<bool()> navigationElsewhere;
    // The name of the button the focus starts on when it has none on the page shown (empty:
    // the first in screen order).
    std::function<std::string()> preferredFocus;
    bool FocusShown() const { return focusShown_ && focus_; }
    // The widget with the focus, shown or not; nullptr when none.
    Widget* focused() const { return focus_.Get(); }

    void Paint(Renderer& renderer) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Sleeps while the pointer and the keys have nothing to do and the layout stands: until
    // the layout's inputs change, the screen's size, the reference size or the input.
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
    // What the last layout was made for, and how many there were; a copy of the canvas has
    // laid nothing out.
    struct LaidOutFor {
        bool valid = false;
        std::uint64_t generation = 0;
        int width = 0, height = 0;
        float referenceSize = 0;
        std::uint64_t count = 0;
        LaidOutFor() = default;
        LaidOutFor(const LaidOutFor&) {}
        LaidOutFor& operator=(const LaidOutFor&) {
            valid = false;
            count = 0;
            return *this;
        }
    };
    LaidOutFor laidOutFor_;
    Ref<Widget> captured_;
    Ref<ScrollPane> capturedPane_;
    Vector2 pressAt_;
    bool scrolling_ = false;
    Ref<Widget> focus_;
    bool focusShown_ = false;

    void PlaceTree(SceneObject* go, const ScreenRect& parent, const ScreenRect& visible, float alpha,
                   bool interactable, int depth, float scale, bool landscape);
    Widget* HitTest(Vector2 at, bool pointerOnly);
    ScrollPane* PaneAround(Widget* widget, Vector2 at);
    void HandlePointer();
    void HandleNavigation();
    // The click targets the focus may go to: those of ClickTargets and those a scroll view
    // holds out of sight.
    std::vector<Target> FocusTargets();
    std::vector<Target> Targets(bool heldOutOfSight);
    void BringIntoView(Widget* widget);
    void PaintFocus(Renderer& renderer, float scale) const;
};

}  // namespace host
