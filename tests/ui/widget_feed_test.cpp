/*
 * Checks that a WidgetFeed keeps a text, a picture or a score bar notch in step with the behaviour
 * it reads from. A feed remembers the behaviours it found and sleeps once its widget shows the
 * right value, so both can go wrong without notice. The tests therefore let a feed settle, change
 * one thing, run a frame or two and compare the widget with the expected value or with a newly
 * made object. Cases in one test share the static scene, so each rebuilds it first. The notch
 * fixtures also set LevelProfile::main, which the notch reads, and clear it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/ui/widget_canvas.h"
#include "host/ui/image_widget.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget.h"
#include "core/level_profile.h"
#include "ui/score_bar_notch.h"
#include "ui/score_counter.h"
#include "ui/score_star.h"
#include "ui/target_score_counter.h"
#include "ui/move_counter.h"
#include "ui/timer.h"
#include "ui/widget_feed.h"

namespace {

// The feed keeps what it found among its object's behaviours; whatever changes them, the
// text must show what a fresh look at the object would give.
class WidgetFeedTest : public scene_test::HostFixture {
protected:
    WidgetFeedTest() : HostFixture(1) {}

    // The widget and the counter are added before the feed, so the feed finds both when it first
    // looks.
    host::SceneObject* MakeLabel(const std::string& label) {
        host::SceneObject* go = host::SceneObject::Create("Moves");
        go->AddBehaviour<host::TextWidget>();
        go->AddBehaviour<MoveCounter>()->label = label;
        go->AddBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::MoveCounter);
        return go;
    }

    // What the text should read: the label of the first behaviour of the feed's source.
    static std::string Fresh(host::SceneObject* go) {
        const auto* feed = go->GetBehaviour<WidgetFeed>();
        // Assumes that a Timer is present once the source is set to it; a missing counter, in
        // contrast, reads as an empty label.
        if (feed->source() == WidgetFeed::Source::Timer) return go->GetBehaviour<Timer>()->label;
        const auto* counter = go->GetBehaviour<MoveCounter>();
        return counter ? counter->label : "";
    }

    static std::string Shown(host::SceneObject* go) { return go->GetBehaviour<host::TextWidget>()->text; }

    host::FrameDriver driver;
};

// One change to the behaviours of a settled label object. The stale text must differ from the
// right one, or the case could not tell a feed that missed the change.
struct ChangeCase {
    const char* name;
    const char* stale;  // what a feed still holding the old behaviours would show
    std::function<void(host::SceneObject*)> change;
};

TEST_F(WidgetFeedTest, TheTextFollowsEveryChangeOfTheObjectsBehaviours) {
    const std::vector<ChangeCase> cases = {
        {"the label source is replaced", "first",
         [](host::SceneObject* go) {
             // The destroyed counter stays on the object until the frame ends, so for a moment it
             // stands before its replacement.
             host::Behaviour::Destroy(go->GetBehaviour<MoveCounter>());
             go->AddBehaviour<MoveCounter>()->label = "replaced";
         }},
        {"a second label source goes before the first one's removal", "first",
         [](host::SceneObject* go) {
             auto* first = go->GetBehaviour<MoveCounter>();
             // The new counter comes in behind the old one, so it becomes the first of its kind
             // when the old one goes.
             go->AddBehaviour<MoveCounter>()->label = "second";
             host::Behaviour::Destroy(first);
         }},
        {"the text widget is replaced", "stale",
         [](host::SceneObject* go) {
             host::Behaviour::Destroy(go->GetBehaviour<host::TextWidget>());
             // A feed that still wrote to the old widget would leave "stale" in this one; the
             // right outcome is "first" again.
             go->AddBehaviour<host::TextWidget>()->text = "stale";
         }},
        {"the source changes to a timer", "first",
         [](host::SceneObject* go) {
             // The move counter remains on the object, so the feed must go by its source setting
             // and not by what it found before.
             go->AddBehaviour<Timer>()->label = "0:42";
             go->GetBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::Timer);
         }},
        {"the label changes in place", "first",
         [](host::SceneObject* go) { go->GetBehaviour<MoveCounter>()->label = "in place"; }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the previous case's object too, so no pointer may be carried from one case to
        // the next.
        host::Scene::Clear();
        host::SceneObject* go = MakeLabel("first");
        driver.StepFrames(2);
        ASSERT_EQ(Shown(go), "first");
        c.change(go);
        // In the first frame a destroyed behaviour can still be found; the second is the first one
        // without it.
        driver.StepFrames(2);
        EXPECT_EQ(Shown(go), Fresh(go));
        // Guards the comparison above, which would also hold if the change had no effect on the
        // text.
        EXPECT_NE(Shown(go), c.stale);
    }
}

TEST_F(WidgetFeedTest, ACopyOfAFedObjectShowsItsOwnLabel) {
    host::SceneObject* original = MakeLabel("original");
    driver.StepFrames(2);
    // Copied after the original's feed has found its behaviours. The copy must find its own, or it
    // would show or overwrite the original's text.
    host::SceneObject* copy = host::SceneObject::CloneTemplate(original);
    copy->GetBehaviour<MoveCounter>()->label = "copy";
    driver.StepFrames(2);
    EXPECT_EQ(Shown(copy), "copy");
    EXPECT_EQ(Shown(original), "original");
}

// A feed whose widget shows its value sleeps; each thing that can make the widget read
// otherwise must wake it, so that the change shows in the very next frame as when it looked
// every frame.
struct WakeCase {
    const char* name;
    std::function<void(host::SceneObject*)> change;
    const char* shows;  // the text the widget shows after `frames`
    // 1: the next frame. 2: a destroyed behaviour stays until its frame ends, so the feed
    // meets its successor in the frame after, as when it looked every frame.
    int frames = 1;
};

TEST_F(WidgetFeedTest, EveryChangeOfWhatASleepingFeedShowsShowsInTheNextFrame) {
    const std::vector<WakeCase> cases = {
        {"the label changes", [](host::SceneObject* go) { go->GetBehaviour<MoveCounter>()->label = "7"; }, "7"},
        {"someone writes over the text", [](host::SceneObject* go) { go->GetBehaviour<host::TextWidget>()->text = "x"; },
         "first"},
        {"the text is copied over from another", [](host::SceneObject* go) {
             // A widget outside the scene, used just as the origin of the string. The label still
             // says "first", so the feed must wake and write that back.
             host::TextWidget other;
             other.text = "copied";
             go->GetBehaviour<host::TextWidget>()->text = other.text;
         }, "first"},
        {"the label source goes", [](host::SceneObject* go) {
             // The old counter is still the first one during the next frame, hence the two frames
             // for this case.
             host::Behaviour::Destroy(go->GetBehaviour<MoveCounter>());
             go->AddBehaviour<MoveCounter>()->label = "new counter";
         }, "new counter", 2},
        {"the text widget goes", [](host::SceneObject* go) {
             host::Behaviour::Destroy(go->GetBehaviour<host::TextWidget>());
             // The new widget starts with a text of its own, which shows that the feed fills it
             // and does not take it as correct.
             go->AddBehaviour<host::TextWidget>()->text = "blank";
         }, "first", 2},
        {"the source changes", [](host::SceneObject* go) {
             // Nothing is destroyed here, so the new source must show after one frame.
             go->AddBehaviour<TargetScoreCounter>()->label = "120";
             go->GetBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::TargetScoreCounter);
         }, "120"},
        {"disabled, changed and enabled again", [](host::SceneObject* go) {
             auto* feed = go->GetBehaviour<WidgetFeed>();
             feed->SetEnabled(false);
             // Written while the feed is off, when nothing corrects it. Enabling must make the
             // feed look again although its label has not changed.
             go->GetBehaviour<host::TextWidget>()->text = "while off";
             feed->SetEnabled(true);
         }, "first"},
        {"the object hidden and shown", [](host::SceneObject* go) {
             go->SetActive(false);
             // Changed while the object is inactive and the feed does not run, so showing the
             // object has to wake the feed.
             go->GetBehaviour<MoveCounter>()->label = "back";
             go->SetActive(true);
         }, "back"},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::Scene::Clear();
        host::SceneObject* go = MakeLabel("first");
        driver.StepFrames(20);
        ASSERT_EQ(Shown(go), "first");
        // Without this check a feed that never slept would pass every case and the waking would go
        // untested.
        ASSERT_TRUE(go->GetBehaviour<WidgetFeed>()->framesAsleep());
        c.change(go);
        driver.StepFrames(c.frames);
        EXPECT_EQ(Shown(go), c.shows);
        // Long enough for the feed to fall asleep again, which shows that the right text also
        // lasts.
        driver.StepFrames(20);
        EXPECT_EQ(Shown(go), c.shows);
    }
}

// A feed woken in the frame passes sees a change made by a display before it in that frame,
// and the score counting up shows at each step.
TEST_F(WidgetFeedTest, ALabelChangingEveryFrameShowsEveryFrame) {
    host::SceneObject* go = MakeLabel("0");
    driver.StepFrames(20);
    auto* counter = go->GetBehaviour<MoveCounter>();
    for (int i = 1; i <= 5; ++i) {
        // The first change meets a sleeping feed and the later ones come a frame after the last
        // change, so both waking and staying in step are covered: label "3" must read "3" after
        // one step.
        counter->label = std::to_string(i);
        driver.StepFrames(1);
        EXPECT_EQ(Shown(go), std::to_string(i));
    }
}

TEST_F(WidgetFeedTest, AStarsPictureFollowsTheStarAndIsPutBack) {
    host::SceneObject* go = host::SceneObject::Create("Star");
    auto* image = go->AddBehaviour<host::ImageWidget>();
    auto* star = go->AddBehaviour<ScoreStar>();
    star->filled = true;  // the star itself stays as the test sets it
    star->image = "star_empty";
    go->AddBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::ScoreStar);
    driver.StepFrames(20);
    EXPECT_EQ(image->sprite, "star_empty");
    ASSERT_TRUE(go->GetBehaviour<WidgetFeed>()->framesAsleep());
    star->image = "star_full";
    driver.StepFrames(1);
    EXPECT_EQ(image->sprite, "star_full");
    driver.StepFrames(20);
    // The star has not changed; the feed must notice that its widget was written to from outside
    // and put the picture back.
    image->sprite = "other";
    driver.StepFrames(1);
    EXPECT_EQ(image->sprite, "star_full");
    // An empty picture shows the empty star, and the feed looks again every frame.
    star->image = "";
    driver.StepFrames(1);
    EXPECT_EQ(image->sprite, "star_empty");
    // The star's image is still empty, so this fallback is what shows, and a change to it must
    // come through as well.
    star->emptyStar = "star_grey";
    driver.StepFrames(1);
    EXPECT_EQ(image->sprite, "star_grey");
}

// A notch of the score bar: the second star's, whose star score lies close to the first's, so
// that where it stands depends on the star scores, its own width and the bar's.
class NotchFeedTest : public scene_test::HostFixture {
protected:
    NotchFeedTest() : HostFixture(1) {}

    void SetUp() override {
        HostFixture::SetUp();
        profile = std::make_shared<LevelProfile>();
        // 110 lies 10 above 100 on a scale that ends at 300. On a bar 300 wide that is 10 units,
        // less than the notch's own width of 30, so the widths matter and not just the scores.
        profile->firstStarScore = 100;
        profile->secondStarScore = 110;
        profile->thirdStarScore = 300;
        // The fixture and the game share one profile, so a test can change the current level
        // through its own pointer.
        LevelProfile::main = profile;
        bar = host::SceneObject::Create("Bar");
        bar->AddBehaviour<host::Widget>()->rect.w = 300;
        notch = MakeNotch(bar, 30);
    }
    void TearDown() override {
        HostFixture::TearDown();
        // Drops the static pointer, so the next test does not start with this level.
        LevelProfile::main.reset();
    }

    static host::SceneObject* MakeNotch(host::SceneObject* parent, float width) {
        host::SceneObject* go = host::SceneObject::Create("Notch");
        go->SetParent(parent, false);
        // The width is set directly, since no canvas lays out this tree.
        go->AddBehaviour<host::Widget>()->rect.w = width;
        go->AddBehaviour<ScoreBarNotch>()->star = StarType::Second;
        go->AddBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::ScoreBarNotch);
        return go;
    }
    // The feed moves a notch by its anchor, so the anchor's x is its place along the bar.
    static float At(const host::SceneObject* go) { return go->GetBehaviour<host::Widget>()->placement().anchorMin.x; }

    std::shared_ptr<LevelProfile> profile;
    host::SceneObject* bar = nullptr;
    host::SceneObject* notch = nullptr;
    host::FrameDriver driver;
};

TEST_F(NotchFeedTest, TheNotchStandsWhereAFreshOneWouldAfterEveryChange) {
    // One thing the notch's place depends on. Each must move the notch, and to the same spot that
    // a new notch takes.
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a star score changed", [this] { profile->secondStarScore = 200; }},
        {"another level",
         [this] {
             // A copy that differs in one score takes over as the current level; the fixture's own
             // profile is left unchanged.
             auto other = std::make_shared<LevelProfile>(*profile);
             other->firstStarScore = 50;
             LevelProfile::main = other;
         }},
        {"the bar widened", [this] { bar->GetBehaviour<host::Widget>()->rect.w = 600; }},
        {"the bar's widget gone, another behind it",
         [this] {
             // The wider widget waits behind the first one, and a frame passes with both, so the
             // feed has settled on the first before it goes.
             bar->AddBehaviour<host::Widget>()->rect.w = 600;
             driver.Step();
             host::Behaviour::Destroy(bar->GetBehaviour<host::Widget>());
         }},
        {"the notch hung under another bar",
         [this] {
             host::SceneObject* other = host::SceneObject::Create("OtherBar");
             other->AddBehaviour<host::Widget>()->rect.w = 600;
             // The notch moves from a bar 300 wide to one 600 wide; a remembered parent would keep
             // the old place.
             notch->SetParent(other, false);
         }},
        {"the notch widened", [this] { notch->GetBehaviour<host::Widget>()->rect.w = 60; }},
    };
    for (const Case& c : cases) {
        // Runs the fixture's steps by hand to give each case a new scene. The cases capture this
        // and not the objects, so they read the members as the new SetUp left them.
        TearDown();
        SetUp();
        driver.StepFrames(5);
        const float before = At(notch);
        c.make();
        driver.StepFrames(2);
        // Made after the change, under the notch's present parent and with its present width, so
        // it works out its place from the new state alone.
        host::SceneObject* fresh = MakeNotch(notch->parent(), notch->GetBehaviour<host::Widget>()->rect.w);
        driver.Step();
        // Exact equality is meant: both notches work from the same inputs.
        EXPECT_EQ(At(notch), At(fresh)) << c.change;
        EXPECT_NE(At(notch), before) << c.change;
    }
}

// The same notch on a page that a canvas lays out: once placed it rests, and every change that
// moves it on the bar wakes it. The bar is a quarter of the screen's width.
class NotchOnAPageTest : public scene_test::HostFixture {
protected:
    NotchOnAPageTest() : HostFixture(1) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::Input::Reset();
        // A quarter of 1080 makes the bar 270 wide. The size is global, so TearDown resets it.
        host::Screen::SetSize(1080, 1920);
        profile = std::make_shared<LevelProfile>();
        profile->firstStarScore = 100;
        profile->secondStarScore = 110;
        profile->thirdStarScore = 300;
        LevelProfile::main = profile;
        canvas = host::SceneObject::Create("Canvas");
        canvas->AddBehaviour<host::WidgetCanvas>();
        bar = MakeBar(0.25f);
        notch = MakeNotch(bar, 30);
    }
    void TearDown() override {
        HostFixture::TearDown();
        LevelProfile::main.reset();
        host::Screen::Reset();
        host::Input::Reset();
    }

    host::SceneObject* MakeBar(float share) {
        host::SceneObject* go = host::SceneObject::Create("Bar");
        go->SetParent(canvas, false);
        // Both vertical anchors are 0 and the offsets are 100 and 140, so the bar is 40 high at
        // any screen size while its width follows the share.
        go->AddBehaviour<host::Widget>()->SetPlacement({{0, 0}, {share, 0}, {0, 100}, {0, 140}});
        return go;
    }
    static host::SceneObject* MakeNotch(host::SceneObject* parent, float width) {
        host::SceneObject* go = host::SceneObject::Create("Notch");
        go->SetParent(parent, false);
        // Both horizontal anchors are equal, so the width comes from the offsets alone: -15 to 15
        // for a width of 30. Moving the anchor then leaves the width as it is.
        go->AddBehaviour<host::Widget>()->SetPlacement({{0, 0}, {0, 1}, {-width / 2, 0}, {width / 2, 0}});
        go->AddBehaviour<ScoreBarNotch>()->star = StarType::Second;
        go->AddBehaviour<WidgetFeed>()->SetSource(WidgetFeed::Source::ScoreBarNotch);
        return go;
    }
    static float At(const host::SceneObject* go) { return go->GetBehaviour<host::Widget>()->placement().anchorMin.x; }

    std::shared_ptr<LevelProfile> profile;
    host::SceneObject* canvas = nullptr;
    host::SceneObject* bar = nullptr;
    host::SceneObject* notch = nullptr;
    host::FrameDriver driver;
};

TEST_F(NotchOnAPageTest, ANotchAtRestStandsWhereAFreshOneWouldAfterEveryChange) {
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a star score changed", [this] { profile->secondStarScore = 200; }},
        {"the first star score changed", [this] { profile->firstStarScore = 30; }},
        {"the third star score changed", [this] { profile->thirdStarScore = 600; }},
        {"another level",
         [this, other = std::make_shared<LevelProfile>()] {
             *other = *profile;
             // The object was created with the table, but its scores are copied when the case
             // runs, because SetUp gives every case a new profile.
             other->firstStarScore = 50;
             LevelProfile::main = other;
         }},
        {"the bar widened", [this] { bar->GetBehaviour<host::Widget>()->SetPlacement({{0, 0}, {0.5f, 0}, {0, 100}, {0, 140}}); }},
        {"the screen turned", [] { host::Screen::SetSize(1920, 1080); }},
        {"the bar's widget gone, another behind it",
         [this] {
             // Twice the first widget's share, and hidden behind it until that one is destroyed a
             // frame later.
             bar->AddBehaviour<host::Widget>()->SetPlacement({{0, 0}, {0.5f, 0}, {0, 100}, {0, 140}});
             driver.Step();
             host::Behaviour::Destroy(bar->GetBehaviour<host::Widget>());
         }},
        {"the notch hung under another bar", [this] { notch->SetParent(MakeBar(0.5f), false); }},
        {"the notch widened",
         [this] {
             auto* w = notch->GetBehaviour<host::Widget>();
             host::WidgetPlacement p = w->placement();
             // Widens the notch from 30 to 120 about the same centre, leaving its anchors alone.
             p.offsetMin.x = -60;
             p.offsetMax.x = 60;
             w->SetPlacement(p);
         }},
        {"the notch's star changed", [this] { notch->GetBehaviour<ScoreBarNotch>()->star = StarType::Third; }},
        {"the notch's share with no third star score",
         [this] {
             profile->thirdStarScore = 0;
             // Lets the notch come to rest again with the zero score, so that the change of
             // position has to wake it by itself.
             driver.StepFrames(40);
             notch->GetBehaviour<ScoreBarNotch>()->position = 0.75f;
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        driver.StepFrames(40);  // placed, and long at rest
        // Taken before the whole change, so the last check fails for a case that leaves the notch
        // where it was.
        const float before = At(notch);
        c.make();
        // Two frames, because a destroyed widget is still there during the first.
        driver.StepFrames(2);
        const float now = At(notch);  // before a fresh notch on the page changes its layout
        const auto* w = notch->GetBehaviour<host::Widget>();
        // The width is the distance between the offsets: 15 - (-15) = 30, or 120 after the case
        // that widens the notch.
        host::SceneObject* fresh = MakeNotch(notch->parent(), w->placement().offsetMax.x - w->placement().offsetMin.x);
        // MakeNotch always sets the second star. Two of the cases change the star or the position,
        // so both are carried over, or the new notch would stand for something else.
        fresh->GetBehaviour<ScoreBarNotch>()->star = notch->GetBehaviour<ScoreBarNotch>()->star;
        fresh->GetBehaviour<ScoreBarNotch>()->position = notch->GetBehaviour<ScoreBarNotch>()->position;
        driver.StepFrames(2);
        // Compares the place noted before the second notch was added, so a move caused by its
        // arrival cannot hide a missed wake.
        EXPECT_EQ(now, At(fresh)) << c.change;
        EXPECT_NE(now, before) << c.change;
    }
}

}  // namespace
