/*
 * Drives the debug overlay frame by frame without a window: keys and pointer go in through
 * host::Input, and what comes out is read from the static DebugPanel, the overlay's layout or a
 * recording renderer. The fixture fills the panel with three values and three log lines, which the
 * tests then show, hide, lock, clear or ignore. Buttons are found in a freshly computed layout and
 * clicked at their centres, so no test holds fixed coordinates. The panel, log sink, input and
 * screen are global state, so they are reset around each test. A parameterised table covers what
 * the buttons do to the panel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "debug/debug_overlay.h"
#include "debug/debug_panel.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/log.h"
#include "host/object.h"
#include "host/random.h"
#include "host/renderer.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"

namespace {

// Keeps the texts and rectangles the overlay paints.
class RecordingRenderer : public host::Renderer {
public:
    std::vector<std::string> texts;
    // Counts geometry calls, so that a hidden overlay can be shown to paint no background either,
    // not just no text.
    int fills = 0;
    void BeginFrame(int, int, host::Color) override {}
    void DrawGeometry(std::string_view, host::Vector2, std::span<const host::ScreenVertex>,
                      std::span<const int>) override {
        ++fills;
    }
    void DrawText(const host::TextDraw& t) override { texts.push_back(t.text); }
    // Text has no size here, so checks made through this renderer can rest on what is painted but
    // not on where.
    host::Vector2 MeasureText(const host::TextDraw&) override { return {}; }
    void PushClip(const host::ScreenRect&) override {}
    void PopClip() override {}
    void EndFrame() override {}

    // Matches part of a text, so "Animate: 2" is found whatever stands around it in the painted
    // line. For the same reason a negative check such as "(1)" rules the piece out of all the
    // painted texts.
    bool Painted(std::string_view text) const {
        for (const std::string& t : texts)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
};

// Compares the whole text, unlike Painted. The repeat count is a separate field, so "slow frame"
// logged twice still matches.
bool HasMessage(std::string_view text) {
    for (const DebugPanel::Message& m : DebugPanel::Messages())
        if (m.text == text) return true;
    return false;
}

class DebugOverlayTest : public scene_test::HostFixture {
protected:
    DebugOverlayTest() : HostFixture(3) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::Input::Reset();
        host::Screen::SetSize(1080, 1920);
        DebugPanel::Reset();
        // The silent sink goes in before the overlay is created, and the log lines come after it:
        // the panel collects them through the overlay, so lines logged earlier would not be there
        // for the tests.
        host::Log::SetSink([](host::LogLevel, std::string_view) {});
        overlay = host::SceneObject::Create("DebugOverlay")->AddBehaviour<DebugOverlay>();
        DebugPanel::Log("Session", "Animate", 2);
        DebugPanel::Log("Session", "Gravity", 1);
        DebugPanel::Log("Board", "Chips", 81);
        host::Log::Warning("slow frame");
        host::Log::Warning("slow frame");
        host::Log::Error("no chip at 3,4");
    }
    void TearDown() override {
        // The base teardown runs first, so that whatever it does to the log or the panel is
        // overridden by the resets below.
        HostFixture::TearDown();
        DebugPanel::Reset();
        host::Log::SetSink(nullptr);
        host::Input::Reset();
        host::Screen::Reset();
    }

    void Step(int frames = 1) { driver.StepFrames(frames); }
    // Holds the key for one frame and releases it for another. Without the second frame a
    // following PressF1 would look like one long press and not toggle again.
    void PressF1() {
        host::Input::SetKey(host::KeyCode::F1, true);
        Step();
        host::Input::SetKey(host::KeyCode::F1, false);
        Step();
    }
    // Press and release each get a frame of their own, because a button acts when the pointer is
    // let go on the button where it went down.
    void Click(host::Vector2 at) {
        host::Input::SetPointer(at.x, at.y, true);
        Step();
        host::Input::SetPointer(at.x, at.y, false);
        Step();
    }
    static host::Vector2 Centre(const host::ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    // The button of `action` (and `subject`, when given) as laid out now.
    static std::optional<DebugOverlayButton> Find(DebugOverlayAction action, std::string_view subject = {}) {
        // Lay() is static and works from the panel's present state, so it yields buttons even
        // while the overlay is hidden. Look a button up again after changing the panel, as its
        // rectangle may have moved. An empty subject takes the first button with that action.
        for (const DebugOverlayButton& b : DebugOverlay::Lay().buttons)
            if (b.action == action && (subject.empty() || b.subject == subject)) return b;
        return std::nullopt;
    }

    host::FrameDriver driver{1.0 / 60.0};
    // Belongs to its scene object, so it dangles once a test destroys that object.
    DebugOverlay* overlay = nullptr;
};

TEST_F(DebugOverlayTest, StartsHiddenAndF1ShowsAndHidesIt) {
    Step();
    EXPECT_FALSE(overlay->shown);
    PressF1();
    EXPECT_TRUE(overlay->shown);
    PressF1();
    EXPECT_FALSE(overlay->shown);
}

TEST_F(DebugOverlayTest, KeepsTheLogsWarningsAndErrorsWhileItLives) {
    // Three lines were logged but two messages are kept: the repeated "slow frame" is folded into
    // one entry with count 2.
    ASSERT_EQ(DebugPanel::Messages().size(), 2u);
    EXPECT_EQ(DebugPanel::Messages()[0].count, 2);
    host::SceneObject::DestroyNow(overlay->sceneObject());
    host::Log::Warning("after the overlay");
    EXPECT_FALSE(HasMessage("after the overlay"));
}

// One row of the button table: `before` prepares the panel, the test shows the overlay and clicks
// the button of `action` and `subject`, then `expect` checks the panel.
struct ButtonCase {
    const char* name;
    DebugOverlayAction action;
    const char* subject;
    std::function<void()> before;   // panel state the click starts from
    std::function<void()> expect;   // what the click must have done
};

class DebugOverlayButtonTest : public DebugOverlayTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DebugOverlayButtonTest, AClickOnTheButtonCallsThePanel) {
    const ButtonCase& c = GetParam();
    // Rows that start from the fixture's own panel state leave this null, and calling an empty
    // std::function would throw.
    if (c.before) c.before();
    PressF1();
    // Looked up after `before` has run, so that the rectangle belongs to the layout the click will
    // meet.
    const std::optional<DebugOverlayButton> b = Find(c.action, c.subject);
    ASSERT_TRUE(b) << "no button";
    Click(Centre(b->rect));
    c.expect();
}

// The lambdas capture nothing, since they reach the panel through its static methods. The row
// names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DebugOverlayButtonTest,
    ::testing::Values(
        ButtonCase{"Clear", DebugOverlayAction::Clear, "", nullptr,
                   [] {
                       EXPECT_TRUE(DebugPanel::Values().empty());
                       EXPECT_TRUE(DebugPanel::Messages().empty());
                   }},
        ButtonCase{"CategoryHidesOnlyItself", DebugOverlayAction::Category, "Board", nullptr,
                   [] {
                       EXPECT_FALSE(DebugPanel::IsCategoryVisible("Board"));
                       EXPECT_TRUE(DebugPanel::IsCategoryVisible("Session"));
                   }},
        ButtonCase{"CategoryShowsAHiddenOne", DebugOverlayAction::Category, "Board", [] { DebugPanel::HideAll(); },
                   [] {
                       EXPECT_TRUE(DebugPanel::IsCategoryVisible("Board"));
                       EXPECT_FALSE(DebugPanel::IsCategoryVisible("Session"));
                   }},
        ButtonCase{"HideAll", DebugOverlayAction::HideAll, "", nullptr,
                   [] {
                       EXPECT_FALSE(DebugPanel::IsCategoryVisible("Board"));
                       EXPECT_FALSE(DebugPanel::IsCategoryVisible("Session"));
                   }},
        ButtonCase{"ShowAll", DebugOverlayAction::ShowAll, "", [] { DebugPanel::HideAll(); },
                   [] {
                       EXPECT_TRUE(DebugPanel::IsCategoryVisible("Board"));
                       EXPECT_TRUE(DebugPanel::IsCategoryVisible("Session"));
                   }},
        ButtonCase{"Lock", DebugOverlayAction::Lock, "", nullptr,
                   [] {
                       EXPECT_TRUE(DebugPanel::Locked());
                       // The fixture logged 2; a write of 0 while locked must leave that 2 in
                       // place.
                       DebugPanel::Log("Session", "Animate", 0);
                       EXPECT_EQ(DebugPanel::Get("Session", "Animate"), "2");
                   }},
        ButtonCase{"Unlock", DebugOverlayAction::Lock, "", [] { DebugPanel::SetLocked(true); },
                   [] { EXPECT_FALSE(DebugPanel::Locked()); }},
        ButtonCase{"IgnoreOnlyThatMessage", DebugOverlayAction::Ignore, "slow frame", nullptr,
                   [] {
                       EXPECT_FALSE(HasMessage("slow frame"));
                       EXPECT_TRUE(HasMessage("no chip at 3,4"));
                       // The text is logged again while the overlay still listens, which shows
                       // that ignoring covers later lines as well as the entry already there.
                       host::Log::Warning("slow frame");
                       EXPECT_FALSE(HasMessage("slow frame"));
                   }}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

TEST_F(DebugOverlayTest, AHiddenOverlayTakesNoClicks) {
    const std::optional<DebugOverlayButton> clear = Find(DebugOverlayAction::Clear);
    ASSERT_TRUE(clear);
    Click(Centre(clear->rect));
    // Clear would have emptied the values, so their presence proves the click did nothing.
    EXPECT_FALSE(DebugPanel::Values().empty());
    EXPECT_FALSE(overlay->Covers(Centre(clear->rect)));

    // A press made while hidden does not act when released after F1 showed the panel.
    host::Input::SetPointer(Centre(clear->rect).x, Centre(clear->rect).y, true);
    Step();
    // The pointer stays down through both frames of the key press, so the release below lands on a
    // visible Clear button though the press was made on a hidden one.
    PressF1();
    host::Input::SetPointer(Centre(clear->rect).x, Centre(clear->rect).y, false);
    Step();
    EXPECT_FALSE(DebugPanel::Values().empty());
}

TEST_F(DebugOverlayTest, AShownOverlayTakesOnlyClicksOnItsButtons) {
    PressF1();
    const DebugOverlay::Layout l = DebugOverlay::Lay();
    EXPECT_TRUE(overlay->Covers(Centre(l.panel)));
    // A point 40 pixels below the panel's lower edge, at the middle of its width.
    const host::Vector2 outside{l.panel.x + l.panel.w / 2, l.panel.y + l.panel.h + 40};
    EXPECT_FALSE(overlay->Covers(outside));
    Click(outside);
    EXPECT_FALSE(DebugPanel::Values().empty());

    // Pressed on one button and let go on another: neither acts.
    const std::optional<DebugOverlayButton> clear = Find(DebugOverlayAction::Clear);
    const std::optional<DebugOverlayButton> hide = Find(DebugOverlayAction::HideAll);
    ASSERT_TRUE(clear && hide);
    host::Input::SetPointer(Centre(clear->rect).x, Centre(clear->rect).y, true);
    Step();
    // Moves to the other button and lets go in the same frame. The two checks below tell the
    // actions apart: Clear would empty the values, HideAll would hide "Session".
    host::Input::SetPointer(Centre(hide->rect).x, Centre(hide->rect).y, false);
    Step();
    EXPECT_FALSE(DebugPanel::Values().empty());
    EXPECT_TRUE(DebugPanel::IsCategoryVisible("Session"));
}

TEST_F(DebugOverlayTest, PaintsTheShownCategoriesAndTheMessagesOnlyWhenShown) {
    RecordingRenderer r;
    overlay->Paint(r);
    EXPECT_TRUE(r.texts.empty());
    EXPECT_EQ(r.fills, 0);

    PressF1();
    DebugPanel::ShowCategory("Board", false);
    overlay->Paint(r);
    EXPECT_TRUE(r.Painted("Animate: 2"));
    EXPECT_TRUE(r.Painted("Gravity: 1"));
    EXPECT_FALSE(r.Painted("Chips: 81"));
    EXPECT_TRUE(r.Painted("(2) slow frame"));
    EXPECT_TRUE(r.Painted("no chip at 3,4"));
    // A message logged once is painted without a count, so "(1)" must not appear beside "no chip
    // at 3,4".
    EXPECT_FALSE(r.Painted("(1)"));
    // "Board" is among the labels although its values are hidden, because its button has to stay
    // for the category to be shown again.
    for (const char* label : {"Clear", "Show all", "Hide all", "Lock", "Ignore", "Board", "Session"})
        EXPECT_TRUE(r.Painted(label)) << label;
}

TEST_F(DebugOverlayTest, TheLayoutStaysOnASmallScreen) {
    host::Screen::SetSize(320, 240);
    // With the fixture's three values this makes 43, under six pixels each on a screen 240 high,
    // so the layout has to cope with more than it can fit.
    for (int i = 0; i < 40; ++i) DebugPanel::Log("Session", "Value " + std::to_string(i), i);
    const DebugOverlay::Layout l = DebugOverlay::Lay();
    EXPECT_GE(l.panel.x, 0);
    EXPECT_LE(l.panel.x + l.panel.w, 320);
    EXPECT_LE(l.panel.y + l.panel.h, 240);
    for (const DebugOverlayButton& b : l.buttons) {
        EXPECT_GE(b.rect.x, l.panel.x) << b.label;
        // The small allowance absorbs float rounding where a button ends exactly at the panel's
        // edge.
        EXPECT_LE(b.rect.x + b.rect.w, l.panel.x + l.panel.w + 0.01f) << b.label;
        EXPECT_LE(b.rect.y + b.rect.h, l.panel.y + l.panel.h + 0.01f) << b.label;
    }
}

}  // namespace
