/*
 * Checks how the interface widgets are placed, drawn and clicked, without a real window or
 * renderer. Placement and text fitting are tested as plain calculations, while the other tests
 * build a small scene under one canvas and feed it pointer and wheel input. Input and screen size
 * are global state, so a test sets them, steps the frame driver or lays out the canvas, and then
 * reads rectangles, click counts or scroll positions. Input only takes effect when a frame is
 * stepped, and a rectangle is only read after a layout has followed the last change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/headless/frame_driver.h"
#include "host/headless/null_renderer.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/ui/button_widget.h"
#include "host/ui/fade_group.h"
#include "host/ui/scroll_pane.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget_canvas.h"

namespace {

using host::ScreenRect;
using host::Vector2;
using host::WidgetPlacement;

// A canvas over a 1080 x 1920 screen (one reference pixel a pixel), its widgets made by the tests.
class WidgetTest : public scene_test::HostFixture {
protected:
    WidgetTest() : HostFixture(1) {}
    // The base fixture is set up first and the screen gets its size before the canvas exists. At
    // 1080 x 1920 the scale is 1, so the tests can use the same numbers for boxes and pointer
    // positions.
    void SetUp() override {
        HostFixture::SetUp();
        host::Input::Reset();
        host::Screen::SetSize(1080, 1920);
        root = host::SceneObject::Create("Canvas");
        canvas = root->AddBehaviour<host::WidgetCanvas>();
    }
    void TearDown() override {
        // The scene goes first; the global screen and input state is reset after it so that
        // nothing carries over into the next test.
        HostFixture::TearDown();
        host::Screen::Reset();
        host::Input::Reset();
    }

    template <class W>
    W* Add(const std::string& name, WidgetPlacement p, host::SceneObject* parent = nullptr) {
        // The object joins its parent before the widget is added, and goes under the canvas root
        // when no parent is given. Widgets added later to the same parent lie in front of earlier
        // ones, which the frontmost test relies on.
        host::SceneObject* go = host::SceneObject::Create(name);
        go->SetParent(parent ? parent : root, false);
        W* w = go->AddBehaviour<W>();
        w->SetPlacement(p);
        return w;
    }
    // Both anchors sit on the parent's top left corner, so the offsets are simply the box's two
    // opposite corners and the parent's size has no influence.
    static WidgetPlacement Box(float x, float y, float w, float h) {
        return {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}};
    }
    // Press, move while held, and release each get a frame of their own, so the widgets see every
    // stage. It ends with the pointer up, which lets the next call begin with a new press.
    void Tap(Vector2 at, Vector2 release) {
        host::Input::SetPointer(at.x, at.y, true);
        driver.Step();
        host::Input::SetPointer(release.x, release.y, true);
        driver.Step();
        host::Input::SetPointer(release.x, release.y, false);
        driver.Step();
    }

    host::SceneObject* root = nullptr;
    host::WidgetCanvas* canvas = nullptr;
    host::FrameDriver driver;
};

TEST(WidgetPlacement, AnchorsAndOffsetsPlaceABoxInItsParent) {
    struct Case {
        WidgetPlacement p;
        float scale;
        ScreenRect want;
    };
    const ScreenRect parent{100, 200, 400, 800};
    // An edge is parent origin + anchor * parent size + offset * scale, with y growing downwards.
    // For the middle box at scale 2, x = 100 + 0.5 * 400 - 50 * 2 = 200. With the crossed anchors
    // the left edge is 300 and the right 260; the width of -40 becomes 0 and x stays at the left
    // edge.
    const Case cases[] = {
        {{{0, 0}, {1, 1}, {0, 0}, {0, 0}}, 1, {100, 200, 400, 800}},          // fills the parent
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -20}, {50, 20}}, 1, {250, 580, 100, 40}},  // fixed box at the middle
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -20}, {50, 20}}, 2, {200, 560, 200, 80}},  // offsets follow the scale
        {{{0, 1}, {1, 1}, {10, -100}, {-10, -10}}, 1, {110, 900, 380, 90}},   // a strip along the bottom
        {{{0.5f, 0}, {0.4f, 0}, {0, 0}, {0, 10}}, 1, {300, 200, 0, 10}},      // crossed anchors: no width
    };
    for (const Case& c : cases) {
        const ScreenRect r = c.p.Place(parent, c.scale);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
    }
}

TEST_F(WidgetTest, TheScaleFollowsTheShorterSideAndALandscapePlacementTakesOver) {
    auto* w = Add<host::Widget>("Box", Box(100, 100, 200, 50));
    w->SetLandscape(Box(500, 10, 200, 50));
    for (const auto& [width, height, scale, x] :
         {std::tuple{1080, 1920, 1.0f, 100.0f}, std::tuple{540, 960, 0.5f, 50.0f}, std::tuple{1920, 1080, 1.0f, 500.0f}}) {
        host::Screen::SetSize(width, height);
        // No frame is stepped here, so the layout is asked for directly. The scale is the shorter
        // side over 1080: 540 / 1080 = 0.5 puts x at 100 * 0.5 = 50, while 1920 x 1080 keeps scale
        // 1 and takes x = 500 from the landscape box.
        canvas->Layout();
        EXPECT_FLOAT_EQ(canvas->Scale(), scale);
        EXPECT_FLOAT_EQ(w->rect.x, x) << width << "x" << height;
        EXPECT_FLOAT_EQ(w->rect.w, 200 * scale);
    }
}

// A text never leaves its box: it wraps between words, shrinks, and is dropped only when
// nothing at all would fit.
TEST(TextFit, ATextShrinksAndWrapsButNeverSpills) {
    host::NullRenderer r;
    struct Case {
        std::string text;
        ScreenRect box;
        float fontSize;
        bool wrap;
        int lines;  // 1: kept on one line, 2: wrapped, 0: either
    };
    const Case cases[] = {
        {"01:27", {0, 0, 200, 100}, 140, true, 1},
        {"12345", {0, 0, 120, 100}, 96, true, 1},
        {"You should to get 400 score points. You have only 20 moves for doing this.", {0, 0, 900, 200}, 54, true, 2},
        {"Уровень пройден!", {0, 0, 300, 80}, 96, true, 0},
        {"Unlock all levels", {0, 0, 300, 60}, 56, false, 1},
        {"Supercalifragilistic", {0, 0, 150, 300}, 60, true, 1},  // one long word: smaller, not broken
    };
    for (const Case& c : cases) {
        host::TextWidget w;
        w.text = c.text;
        w.fontSize = c.fontSize;
        w.wrap = c.wrap;
        const host::TextDraw t = host::TextWidget::Fit(r, w, c.box, 1);
        ASSERT_FALSE(t.text.empty()) << c.text;
        const Vector2 size = r.MeasureText(t);
        // The outline adds to the measured text on both sides, hence twice its width; half a pixel
        // is allowed for rounding.
        EXPECT_LE(size.x + 2 * t.outline, c.box.w + 0.5f) << c.text;
        EXPECT_LE(size.y + 2 * t.outline, c.box.h + 0.5f) << c.text;
        if (c.lines != 0) {
            // A maxWidth above zero marks a text that was wrapped; one kept on a single line
            // leaves it at zero or less.
            EXPECT_EQ(t.maxWidth > 0, c.lines == 2) << c.text;
        }
        EXPECT_LE(t.pixelHeight, c.fontSize);
    }
    host::TextWidget none;
    none.text = "x";
    EXPECT_TRUE(host::TextWidget::Fit(r, none, {0, 0, 0.5f, 0.5f}, 1).text.empty());
}

// A click is a press and a release on the same button; dragging off it, or a disabled or faded
// out button, does nothing.
TEST_F(WidgetTest, AButtonClicksOnAPressAndAReleaseInsideIt) {
    auto* b = Add<host::ButtonWidget>("Ok", Box(100, 100, 200, 100));
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    Tap({150, 150}, {160, 160});
    EXPECT_EQ(clicks, 1);
    Tap({150, 150}, {600, 600});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    Tap({600, 600}, {150, 150});
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
    b->interactable = false;
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1) << "a locked button";
    b->interactable = true;
    // The group sits on the button's own object, and the button was made interactable again first,
    // so only the group can be what stops the next tap.
    auto* group = b->sceneObject()->AddBehaviour<host::FadeGroup>();
    group->SetInteractable(false);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1) << "a group on its way out";
    group->SetInteractable(true);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(host::Input::IsOverInterface({150, 150})) << "the board under a button never gets its press";
    EXPECT_FALSE(host::Input::IsOverInterface({700, 700}));
}

TEST_F(WidgetTest, TheFrontmostButtonTakesThePressAndClickTargetsReadInScreenOrder) {
    auto* back = Add<host::ButtonWidget>("Back", Box(0, 0, 500, 500));
    auto* front = Add<host::ButtonWidget>("Front", Box(100, 100, 100, 100));
    auto* right = Add<host::ButtonWidget>("Right", Box(700, 0, 100, 100));
    auto* below = Add<host::ButtonWidget>("Below", Box(0, 900, 100, 100));
    int backClicks = 0, frontClicks = 0;
    back->onClick = [&] { ++backClicks; };
    front->onClick = [&] { ++frontClicks; };
    // The point lies inside both Back and Front, so exactly one of the two counters may move.
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    std::vector<std::string> names;
    for (const auto& t : canvas->ClickTargets()) names.push_back(t.name);
    // The order agrees with the vertical centres: 50, 150, 250 and 950. Sorting by top edge would
    // put Back, at 0, ahead of Front, at 100.
    EXPECT_EQ(names, (std::vector<std::string>{"Right", "Front", "Back", "Below"}));
    (void)right;
    (void)below;
}

TEST_F(WidgetTest, ASwitchFlipsOnAClickAndReportsIt) {
    auto* s = Add<host::SliderWidget>("Sound", Box(100, 100, 200, 80));
    s->style = host::SliderWidget::Style::Switch;
    // The value is set before the handler is attached, so the count below covers the two clicks
    // alone.
    s->SetValue(1);
    int changes = 0;
    s->onValueChanged = [&] { ++changes; };
    Tap({150, 140}, {150, 140});
    EXPECT_EQ(s->value(), 0);
    Tap({150, 140}, {150, 140});
    EXPECT_EQ(s->value(), 1);
    EXPECT_EQ(changes, 2);
    s->SetValue(7);
    EXPECT_EQ(s->value(), 1) << "kept within the range";
}

// A scroll view follows a drag, glides on and slows to a stop, keeps within its content, takes
// the wheel, and a drag that starts on a button inside it does not click that button.
TEST_F(WidgetTest, AScrollViewDragsGlidesAndTakesTheWheel) {
    auto* pane = Add<host::ScrollPane>("Map", Box(0, 0, 1080, 1000));
    // The content spans the pane's width and is 3000 high; less the pane's own 1000, that leaves
    // 2000 to scroll.
    auto* content = Add<host::Widget>("Grid", {{0, 0}, {1, 0}, {0, 0}, {0, 3000}}, pane->sceneObject());
    auto* b = Add<host::ButtonWidget>("7", Box(400, 400, 200, 200), content->sceneObject());
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    canvas->Layout();
    EXPECT_FLOAT_EQ(pane->range(), 2000);

    host::Input::SetPointer(500, 500, true);
    driver.Step();
    // Eight moves carry the pointer from 500 up to 200. The button travels along with the content
    // and is still under the pointer at release, so only the drag itself can be what prevents the
    // click.
    for (float y = 480; y >= 200; y -= 40) {
        host::Input::SetPointer(500, y, true);
        driver.Step();
    }
    host::Input::SetPointer(500, 200, false);
    driver.Step();
    EXPECT_EQ(clicks, 0) << "the drag was the view's";
    const float released = pane->position();
    // The pointer travelled 300, so the check leaves some room for movement that does not turn
    // into scrolling.
    EXPECT_GT(released, 250);
    EXPECT_GT(pane->velocity, 0);
    driver.StepFrames(600);
    EXPECT_GT(pane->position(), released) << "it glides on";
    // The comparison is exact: the glide has to end at zero, not merely fade towards it.
    EXPECT_EQ(pane->velocity, 0) << "and stops";
    EXPECT_LE(pane->position(), pane->range());

    // A notch is worth 120, more than the 100 there is to go back, so 100 - 120 is held at 0. Two
    // notches the other way then give 240.
    pane->ScrollTo(100);
    host::Input::SetPointerPosition(500, 500);
    host::Input::FeedWheel(1);  // a notch towards the top
    driver.Step();
    EXPECT_FLOAT_EQ(pane->position(), 0) << "kept within the content";
    host::Input::FeedWheel(-2);
    driver.Step();
    EXPECT_FLOAT_EQ(pane->position(), 240);

    // The content moved up with the scroll: the button is where the player sees it now.
    pane->ScrollTo(300);
    // The rectangle is read before any frame is stepped, so it needs this layout. The button's top
    // is now 400 - 300 = 100, which puts the tap at y = 200 inside it.
    canvas->Layout();
    EXPECT_FLOAT_EQ(b->rect.y, 100);
    Tap({500, 200}, {500, 200});
    EXPECT_EQ(clicks, 1);
    // Scrolled out of the view, the button is no click target any more.
    pane->ScrollTo(2000);
    // At 2000 the button spans -1600 to -1400, far above the pane's top edge.
    std::vector<std::string> names;
    for (const auto& t : canvas->ClickTargets()) names.push_back(t.name);
    EXPECT_TRUE(names.empty());
}

}  // namespace
