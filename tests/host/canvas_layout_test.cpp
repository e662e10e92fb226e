/*
 * Builds a small page of widgets, changes one thing on it, and compares text dumps of the page
 * taken before the change, after it, and after a forced layout. layoutCount tells whether a layout
 * ran and the dumps tell whether its result is right; both are needed, since a layout can run and
 * still miss something. Shown asks the canvas for a layout, while Rects only reads what stands,
 * which lets a test see what a frame does by itself. Screen, input and animation clips are static
 * state, so the fixture sets them up and puts them back around every page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/animation.h"
#include "host/animation_clip.h"
#include "host/animation_clips.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/ui/button_widget.h"
#include "host/ui/fade_group.h"
#include "host/ui/scroll_pane.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget_canvas.h"

// The canvas keeps its last layout while nothing it places by changed. These tests change one
// thing at a time on a small page and ask that the canvas lays out anew and shows exactly
// what a layout from scratch shows; and that a quiet page is not laid out again.

namespace {

using host::SceneObject;
using host::WidgetPlacement;

// Takes a corner and a size and stores two corners: Box(10, 100, 400, 80) ends in {10, 100} and
// {410, 180}. The first two pairs stay zero, unlike in Inner's placement, which uses fractions
// there.
WidgetPlacement Box(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}}; }

// A page on a 1080 x 1920 screen:
//   Panel (fade group): Ok, Title "Hello", Hidden (inactive)
//   Row (three to a row): A, B, C (inactive)
//   Pane (scroll view): List, a tall content with Deep far down
//   Other (a landscape placement of its own), Frame (no widget): Inner
class CanvasLayoutTest : public scene_test::HostFixture {
public:  // the table's changes reach the page through the fixture
    CanvasLayoutTest() : HostFixture(1) {}
    void SetUp() override {
        HostFixture::SetUp();
        host::Input::Reset();
        host::Screen::SetSize(1080, 1920);
        root = SceneObject::Create("Canvas");
        canvas = root->AddBehaviour<host::WidgetCanvas>();
        panel = Add<host::Widget>("Panel", Box(100, 100, 600, 600));
        group = panel->sceneObject()->AddBehaviour<host::FadeGroup>();
        ok = Add<host::ButtonWidget>("Ok", Box(10, 10, 200, 80), panel);
        title = Add<host::TextWidget>("Title", Box(10, 100, 400, 80), panel);
        title->text = "Hello";
        hidden = Add<host::ButtonWidget>("Hidden", Box(300, 10, 200, 80), panel);
        hidden->sceneObject()->SetActive(false);
        row = Add<host::Widget>("Row", Box(0, 800, 900, 100));
        row->SetFlowColumns(3);
        // SetUp runs many times on one fixture object. Without this the new cells would land
        // behind the old ones, and cells[2] would point into a page already torn down.
        cells.clear();
        for (const char* n : {"A", "B", "C"}) cells.push_back(Add<host::ButtonWidget>(n, {}, row));
        // A and B show and C does not, so that showing C and changing the number of columns both
        // make a visible difference.
        cells[2]->sceneObject()->SetActive(false);
        pane = Add<host::ScrollPane>("Pane", Box(0, 1000, 1080, 300));
        // The list is 1000 tall in a pane of 300, which leaves 700 to scroll; Deep, 500 down,
        // starts out of view.
        list = Add<host::Widget>("List", {{0, 0}, {1, 0}, {0, 0}, {0, 1000}}, pane);
        Add<host::ButtonWidget>("Deep", Box(10, 500, 200, 80), list);
        other = Add<host::ButtonWidget>("Other", Box(800, 100, 100, 100));
        // This placement counts on a wide screen only, so the case that changes it turns the
        // screen to 1920 by 1080 first.
        other->SetLandscape(Box(1500, 100, 100, 100));
        // A plain object between the canvas and Inner: the layout has to reach widgets below
        // objects that have none.
        frame = SceneObject::Create("Frame");
        frame->SetParent(root, false);
        Add<host::ButtonWidget>("Inner", {{0.5f, 0.5f}, {1, 1}, {0, 0}, {0, 0}}, frame);
        host::AnimationClip slide;
        slide.name = "CanvasTestSlide";
        slide.length = 1;
        // The slide starts at 50 and not at Other's own 0, so a single step of the clip already
        // moves the widget.
        slide.tracks.push_back({"", "position.x", host::KeyInterpolation::Linear, {{0, 50}, {1, 150}}});
        host::AnimationClips::Add(slide);
        host::AnimationClip fade;
        fade.name = "CanvasTestFade";
        fade.length = 1;
        // Both keys are 0, so the group is faded out from the first sample on and one step is
        // enough to see it.
        fade.tracks.push_back({"", "alpha", host::KeyInterpolation::Linear, {{0, 0}, {1, 0}}});
        host::AnimationClips::Add(fade);
        other->sceneObject()->AddBehaviour<host::Animation>();
        panel->sceneObject()->AddBehaviour<host::Animation>();
    }
    // The tests also call this by hand between cases, so it must leave everything ready for
    // another SetUp within the same test.
    void TearDown() override {
        HostFixture::TearDown();
        host::AnimationClips::Clear();
        host::Screen::Reset();
        host::Input::Reset();
    }

    // Without a parent, or with null, the widget hangs directly under the canvas. Only this
    // overload has a default parent, so a call that leaves it out is not ambiguous.
    template <class W>
    W* Add(const std::string& name, WidgetPlacement p, host::Widget* parent = nullptr) {
        return Add<W>(name, p, parent ? parent->sceneObject() : root);
    }
    template <class W>
    W* Add(const std::string& name, WidgetPlacement p, SceneObject* parent) {
        SceneObject* go = SceneObject::Create(name);
        // The object takes its place in the tree before it gets its widget, so the widget comes
        // into being below the canvas.
        go->SetParent(parent, false);
        W* w = go->AddBehaviour<W>();
        w->SetPlacement(p);
        return w;
    }

    // Everything the layout gives: each widget's rectangle and visible area, the click
    // targets, the texts showing.
    std::string Shown() {
        canvas->Layout();
        std::ostringstream out;
        // Nine digits tell any two float values apart; with the default of six a small shift could
        // leave two dumps equal.
        out.precision(9);
        // Objects without a widget print nothing but their children are still walked, so Inner
        // appears although Frame does not. The lines follow the order of the children, which makes
        // a change among siblings visible too.
        const std::function<void(SceneObject*)> walk = [&](SceneObject* go) {
            if (auto* w = go->GetBehaviour<host::Widget>())
                out << go->name() << " " << w->rect.x << "," << w->rect.y << "," << w->rect.w << "," << w->rect.h << " in "
                    << w->visibleArea.x << "," << w->visibleArea.y << "," << w->visibleArea.w << "," << w->visibleArea.h
                    << "\n";
            for (SceneObject* c : go->children()) walk(c);
        };
        walk(root);
        out << "targets:";
        for (const auto& t : canvas->ClickTargets()) out << " " << t.name;
        out << "\ntexts:";
        for (const auto& t : canvas->VisibleTexts()) out << " " << t;
        return out.str();
    }
    // What a layout from scratch shows.
    std::string ShownAfresh() {
        // Marks the layout as out of date, so that the call below cannot answer from the one the
        // canvas kept.
        SceneObject::MarkLayoutChanged();
        return Shown();
    }

    SceneObject* root = nullptr;
    host::WidgetCanvas* canvas = nullptr;
    host::Widget* panel = nullptr;
    host::FadeGroup* group = nullptr;
    host::ButtonWidget* ok = nullptr;
    host::TextWidget* title = nullptr;
    host::ButtonWidget* hidden = nullptr;
    host::Widget* row = nullptr;
    std::vector<host::ButtonWidget*> cells;
    host::ScrollPane* pane = nullptr;
    host::Widget* list = nullptr;
    host::ButtonWidget* other = nullptr;
    SceneObject* frame = nullptr;
    host::FrameDriver driver;
};

// Each row has to pass three checks: the change causes a layout, the page looks different, and a
// forced layout gives the same page. A row whose change leaves no trace in the dump fails the
// second, so it cannot pass without testing anything.
TEST_F(CanvasLayoutTest, EveryKindOfChangeIsLaidOutAnew) {
    using T = CanvasLayoutTest;  // the fixture the changes work on
    struct Case {
        const char* change;
        std::function<void(T&)> before;  // set up before the first layout, when not empty
        // Gets the fixture as an argument and reads its members when it runs: the table is built
        // once, but every case has a new page with new pointers.
        std::function<void(T&)> make;
    };
    const Case cases[] = {
        {"a widget's placement", {}, [](T& t) { t.ok->SetPlacement(Box(20, 30, 200, 80)); }},
        {"a widget's landscape placement on a wide screen", [](T&) { host::Screen::SetSize(1920, 1080); },
         [](T& t) { t.other->SetLandscape(Box(1200, 300, 100, 100)); }},
        {"the screen's size", {}, [](T&) { host::Screen::SetSize(540, 960); }},
        {"the screen turning wide", {}, [](T&) { host::Screen::SetSize(1920, 1080); }},
        {"the reference size", {}, [](T& t) { t.canvas->referenceSize = 540; }},
        {"a hidden widget shown", {}, [](T& t) { t.hidden->sceneObject()->SetActive(true); }},
        {"a shown widget hidden", {}, [](T& t) { t.ok->sceneObject()->SetActive(false); }},
        {"a group above hidden", {}, [](T& t) { t.panel->sceneObject()->SetActive(false); }},
        {"a widget hung under another", {}, [](T& t) { t.other->sceneObject()->SetParent(t.panel->sceneObject(), false); }},
        {"a widget taken out of the canvas", {}, [](T& t) { t.other->sceneObject()->SetParent(nullptr, false); }},
        {"the order among siblings", {}, [](T& t) { t.cells[1]->sceneObject()->SetOrderAmongSiblings(0); }},
        {"a hidden cell of a row shown", {}, [](T& t) { t.cells[2]->sceneObject()->SetActive(true); }},
        {"the cells to a row", {}, [](T& t) { t.row->SetFlowColumns(1); }},
        {"a scroll position", {}, [](T& t) { t.pane->ScrollTo(400); }},
        {"a scroll view dragged", {},
         [](T& t) {
             // The drag starts at 1200, inside the pane, which stands from 1000 to 1300, and goes
             // 200 up.
             t.pane->BeginDrag(1200);
             t.pane->Drag(1000, 1);
         }},
        {"a fade", {}, [](T& t) { t.group->SetAlpha(0); }},
        {"a group that stops taking clicks", {}, [](T& t) { t.group->SetInteractable(false); }},
        {"a faded group switched off", [](T& t) { t.group->SetAlpha(0); }, [](T& t) { t.group->SetEnabled(false); }},
        {"a fade group added", {}, [](T& t) { t.frame->AddBehaviour<host::FadeGroup>()->SetAlpha(0); }},
        {"an object's position", {}, [](T& t) { t.other->sceneObject()->SetLocalPosition({30, 40, 0}); }},
        {"an object's scale", {}, [](T& t) { t.other->sceneObject()->SetLocalScale({2, 0.5f, 1}); }},
        {"a clip moving a widget", {},
         [](T& t) {
             t.other->GetBehaviour<host::Animation>()->Play("CanvasTestSlide");
             t.driver.Step();
         }},
        {"a clip fading a group", {},
         [](T& t) {
             t.panel->GetBehaviour<host::Animation>()->Play("CanvasTestFade");
             t.driver.Step();
         }},
        {"a new widget", {}, [](T& t) { t.Add<host::ButtonWidget>("New", Box(400, 400, 100, 100), t.panel); }},
        {"a widget on an object that had none", {},
         [](T& t) { t.frame->AddBehaviour<host::Widget>()->SetPlacement(Box(0, 1400, 400, 400)); }},
        {"a copy of a template", {},
         [](T& t) {
             // The template itself is not under the canvas; it is the copy hung below Panel that
             // adds a button to the page.
             SceneObject* tpl = SceneObject::CreateTemplate("Stamp");
             tpl->AddBehaviour<host::ButtonWidget>()->SetPlacement(Box(500, 300, 100, 100));
             SceneObject::CloneTemplate(tpl, t.panel->sceneObject());
         }},
        {"an object on its way out", {}, [](T& t) { SceneObject::Destroy(t.ok->sceneObject()); }},
        {"an object destroyed", {},
         [](T& t) {
             // Destroy only marks the object and the step carries it out. The row before stops at
             // the mark, which must already change the page; this one goes on until the object is
             // gone.
             SceneObject::Destroy(t.ok->sceneObject());
             t.driver.Step();
         }},
        {"an object destroyed at once", {}, [](T& t) { SceneObject::DestroyNow(t.other->sceneObject()); }},
        {"a widget destroyed", {},
         [](T& t) {
             // Only Panel's widget goes. Its object and the children stay, and they have to be
             // laid out without it.
             host::Behaviour::Destroy(t.panel);
             t.driver.Step();
         }},
    };
    for (const Case& c : cases) {
        // gtest has run SetUp before the test's body, so each round first takes the standing page
        // down; gtest's own TearDown ends the last one.
        TearDown();
        SetUp();
        if (c.before) c.before(*this);
        const std::string before = Shown();
        // Read after the first dump, so that the page's first layout is not taken for an answer to
        // the change.
        const std::uint64_t count = canvas->layoutCount();
        c.make(*this);
        const std::string now = Shown();
        EXPECT_GT(canvas->layoutCount(), count) << c.change;
        EXPECT_NE(now, before) << c.change << ": the page looks the same";
        // The forced layout comes last; done earlier, it would cover up a change the canvas had
        // missed.
        EXPECT_EQ(now, ShownAfresh()) << c.change;
    }
}

TEST_F(CanvasLayoutTest, AQuietPageIsNotLaidOutAgain) {
    SceneObject* board = SceneObject::Create("Board");  // outside the canvas
    SceneObject* chip = SceneObject::Create("Chip");
    chip->SetParent(board, false);
    const std::string first = Shown();
    driver.StepFrames(3);
    const std::uint64_t count = canvas->layoutCount();
    // Each round moves a chip outside the canvas and writes values the page already has, such as
    // alpha 1 and scroll position 0. Neither may count as a change, however many frames go by.
    for (int step = 0; step < 30; ++step) {
        // What a board does while the page stands: chips move and come and go.
        chip->SetLocalPosition({static_cast<float>(step), 0, 0});
        chip->SetActive(step % 2 == 0);
        // Writes of what the page already shows.
        ok->SetPlacement(ok->placement());
        group->SetAlpha(1);
        pane->ScrollTo(0);
        other->sceneObject()->SetLocalPosition({0, 0, 0});
        driver.Step();
    }
    // Checked on both sides of the dump: first the frames must have caused no layout, then asking
    // for one outright must cause none either.
    EXPECT_EQ(canvas->layoutCount(), count);
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(canvas->layoutCount(), count);

    // A text's words are read as they stand: a new wording shows without a layout.
    title->text = "Goodbye";
    // The new words appear in the list of texts while the rectangles and the count stay as they
    // were.
    EXPECT_NE(Shown(), first);
    EXPECT_EQ(canvas->layoutCount(), count);
}

// The widgets' rectangles as they stand, without asking for a layout.
std::string Rects(SceneObject* go) {
    std::ostringstream out;
    out.precision(9);
    // Leaves out the click targets on purpose of the count: ClickTargets can run a layout itself,
    // as the last test relies on.
    if (auto* w = go->GetBehaviour<host::Widget>())
        out << go->name() << " " << w->rect.x << "," << w->rect.y << "," << w->rect.w << "," << w->rect.h << "\n";
    for (SceneObject* c : go->children()) out << Rects(c);
    return out.str();
}

// A canvas left alone on a quiet page rests; the next frame after any change lays the page
// out as before (what its frame alone does, nobody asking it for a layout), and a press on a
// button after the rest is a click.
TEST_F(CanvasLayoutTest, ACanvasAtRestLaysOutEveryChangeInTheFrameAfterIt) {
    using T = CanvasLayoutTest;
    struct Case {
        const char* change;
        std::function<void(T&)> make;
    };
    // These changes are made with the canvas at rest, so each of them has to wake it as well as
    // mark the page.
    const Case cases[] = {
        {"a widget's placement", [](T& t) { t.ok->SetPlacement(Box(20, 30, 200, 80)); }},
        {"the screen's size", [](T&) { host::Screen::SetSize(540, 960); }},
        {"the reference size", [](T& t) { t.canvas->referenceSize = 540; }},
        {"a hidden widget shown", [](T& t) { t.hidden->sceneObject()->SetActive(true); }},
        {"a widget hung under another", [](T& t) { t.other->sceneObject()->SetParent(t.panel->sceneObject(), false); }},
        {"a scroll position", [](T& t) { t.pane->ScrollTo(400); }},
        {"an object's position", [](T& t) { t.other->sceneObject()->SetLocalPosition({30, 40, 0}); }},
        {"a new widget", [](T& t) { t.Add<host::ButtonWidget>("New", Box(400, 400, 100, 100), t.panel); }},
        {"the canvas switched off and on with a new placement",
         [](T& t) {
             // The placement changes while the canvas is off, so the canvas has to catch up on it
             // once it is on again.
             t.canvas->SetEnabled(false);
             t.ok->SetPlacement(Box(20, 30, 200, 80));
             t.canvas->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        driver.StepFrames(40);  // long enough to rest and leave the frame's lists
        const std::string before = Rects(root);
        const std::uint64_t count = canvas->layoutCount();
        c.make(*this);
        // One step and no more: the layout is due in the very next frame.
        driver.Step();
        EXPECT_GT(canvas->layoutCount(), count) << c.change;
        const std::string now = Rects(root);
        EXPECT_NE(now, before) << c.change;
        // The rectangles in now were read before this forced layout, so they are the frame's own
        // work.
        SceneObject::MarkLayoutChanged();
        canvas->Layout();
        EXPECT_EQ(now, Rects(root)) << c.change << ": not what a layout from scratch gives";
    }

    // A new page, since the last case has left its change on the old one.
    TearDown();
    SetUp();
    int clicks = 0;
    ok->onClick = [&clicks] { ++clicks; };
    driver.StepFrames(40);
    const host::ScreenRect at = ok->rect;
    // The pointer goes to the middle of the rectangle as laid out, so the test needs no numbers of
    // its own. Press and release get a frame each; within a single frame only the release would be
    // there to see.
    host::Input::SetPointer(at.x + at.w / 2, at.y + at.h / 2, true);
    driver.Step();
    host::Input::SetPointer(at.x + at.w / 2, at.y + at.h / 2, false);
    driver.Step();
    EXPECT_EQ(clicks, 1) << "a press and release on a button after the rest";
}

TEST_F(CanvasLayoutTest, ACopyOfACanvasLaysItsOwnTreeOut) {
    SceneObject* tpl = SceneObject::CreateTemplate("CanvasCopy");
    auto* original = tpl->AddBehaviour<host::WidgetCanvas>();
    SceneObject* box = SceneObject::Create("Box");
    box->SetParent(tpl, false);
    box->AddBehaviour<host::ButtonWidget>()->SetPlacement(Box(5, 6, 7, 8));
    original->Layout();  // the template's own layout is no layout of the copy's tree
    SceneObject* copy = SceneObject::CloneTemplate(tpl);
    auto* copied = copy->GetBehaviour<host::WidgetCanvas>();
    // Nobody has called Layout on the copy, so this call has to bring about its first one. A count
    // carried over from the template, which was laid out once, would end at 2.
    const auto targets = copied->ClickTargets();
    EXPECT_EQ(copied->layoutCount(), 1u);
    ASSERT_EQ(targets.size(), 1u);
    // Compares pointers: a list of targets taken over from the template would name the template's
    // button, which looks just the same.
    EXPECT_EQ(targets.front().widget, copy->children().front()->GetBehaviour<host::Widget>()) << "the copy's own button";
}

}  // namespace
