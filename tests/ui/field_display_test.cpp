/*
 * Tests the in-game display as a whole: which widgets show on which page, what they read, and when
 * they wake or rest. The fixture builds the full scene, installs a level profile and steps one
 * frame; tests then change the session, the profile or the settings directly and step frames until
 * the widgets should have followed. Session, profile, settings and system language are reached
 * through statics, so setup and teardown reset them, and the table tests rerun both for a clean
 * start. Time advances only through the frame driver, which makes frame counts exact durations. A
 * few tests at the end need no page and check formatting, settings or the string table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_assistant.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/application.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/ui/slider_widget.h"
#include "host/ui/text_widget.h"
#include "host/ui/widget_canvas.h"
#include "host/clock.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "ui/game_settings.h"
#include "ui/c_panel.h"
#include "ui/level_counter.h"
#include "ui/localizer.h"
#include "ui/move_counter.h"
#include "ui/score_bar.h"
#include "ui/score_counter.h"
#include "ui/score_star.h"
#include "ui/target_description_display.h"
#include "ui/timer.h"
#include "ui/ui_server.h"
#include "ui/ui_strings.h"

namespace {

// The game screen (headless, with its display and result pages) with a level made current but
// not started: the display reads the session's counters, which each test sets by hand.
class FieldDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::Input::Reset();
        // Settings are kept in memory, so a language or calm-motion choice made in one test starts
        // out unset in the next.
        host::SettingsStore::UseMemory();
        host::Random::InitState(3);
        host::Application::SetSystemLanguage("en");
        std::string error;
        ASSERT_TRUE(BuildGameScene({}, error)) << error;
        profile = std::make_shared<LevelProfile>();
        profile->level = 4;
        // Later tests lean on these numbers: 100, 200 and 300 are the star limits, 300 is also the
        // full length of the score bar, and 100 and 25 appear in the goal sentence.
        profile->firstStarScore = 100;
        profile->secondStarScore = 200;
        profile->thirdStarScore = 300;
        profile->moveCount = 25;
        LevelProfile::main = profile;
        // One frame runs before the session pointer is read, and with the profile already in
        // place, so that frame sees the level.
        driver.Step();
        session = SessionAssistant::main;
        ASSERT_TRUE(session);
    }
    void TearDown() override {
        host::Scene::Clear();
        LevelProfile::main = nullptr;
        // Clearing the override matters because the system language is static and decides every
        // text when no choice is stored.
        host::Application::SetSystemLanguage(std::nullopt);
    }

    // Shows `page` once the panels are still (a page change waits for their clips) and lets
    // the display follow it.
    void Show(const std::string& page) {
        // Each wait has a limit of 5, so a panel that never comes to rest cannot hang the run. The
        // second wait lets the clips started by the page change finish, and the last frame lets
        // the display react to the new page.
        driver.StepUntil([] { return CPanel::uiAnimation == 0; }, 5);
        UIServer::main->ShowPage(page);
        driver.StepUntil([] { return CPanel::uiAnimation == 0; }, 5);
        driver.Step();
    }
    template <class T>
    T* Widget() {
        // A null result is meaningful here: the test of the level's limit uses it to tell that a
        // counter is not on show.
        return host::Scene::FindFirst<T>();
    }

    std::shared_ptr<LevelProfile> profile;
    SessionAssistant* session = nullptr;
    // A fixed step of 1/60 s turns frame counts into times: 30 frames are half a second and 300
    // are five seconds.
    host::FrameDriver driver{1.0 / 60.0};
};

TEST_F(FieldDisplayTest, TheDisplayShowsOnlyWithTheBoardPage) {
    driver.Step();
    host::SceneObject* hud = UIServer::main->sceneObject()->FindChild("FieldHud");
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->activeFlag());
    Show("Field");
    EXPECT_TRUE(hud->activeFlag());
    Show("YouWin");
    EXPECT_FALSE(hud->activeFlag());
}

TEST_F(FieldDisplayTest, TheScoreCountsUpToTheScoreWithoutOvershooting) {
    Show("Field");
    ScoreCounter* counter = Widget<ScoreCounter>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->label, "0");
    session->score = 250;
    int last = 0;
    // The cap of 600 frames, ten seconds, ends the loop if the counter stalls. Since last starts
    // at 0, even the first frame must add a point, and the upper check catches a step that would
    // jump past 250.
    for (int i = 0; i < 600 && counter->current < 250; ++i) {
        driver.Step();
        EXPECT_GT(counter->current, last) << "at least one point a frame";
        EXPECT_LE(counter->current, 250);
        last = counter->current;
    }
    EXPECT_EQ(counter->current, 250);
    EXPECT_EQ(counter->label, "250");
}

TEST_F(FieldDisplayTest, StarsFillWhenTheScoreReachesTheirStarScore) {
    struct Case {
        int score;
        std::vector<bool> filled;
    };
    const Case cases[] = {{99, {false, false, false}}, {100, {true, false, false}}, {299, {true, true, false}},
                          {300, {true, true, true}}};
    for (const Case& c : cases) {
        // Leaving the board page before the score changes makes the display come back afresh for
        // each case. The scores rise from case to case, so a star that was filled never has to
        // empty.
        Show("YouLose");
        session->score = c.score;
        Show("Field");
        // A look every 30 frames means that 40 frames hold at least one, wherever in the interval
        // the page change fell.
        driver.StepFrames(40);  // the stars look twice a second
        const std::vector<ScoreStar*> stars = host::Scene::FindAll<ScoreStar>();
        ASSERT_EQ(stars.size(), 3u);
        for (ScoreStar* s : stars) {
            // The star's type serves as the index into the expected flags, so the order in which
            // the scene returns the stars does not matter. At 299 the flags are true, true, false,
            // as only the limit of 300 is still out of reach.
            const bool want = c.filled[static_cast<std::size_t>(s->starType)];
            EXPECT_EQ(s->filled, want) << "score " << c.score << ", star " << static_cast<int>(s->starType);
            EXPECT_EQ(s->image, want ? "star_full" : "star_empty");
        }
    }
}

// Where nothing draws, the score's counter, its bar, its stars and their feeds into the
// widgets leave the passes: points scored then show nowhere (the seen display follows them, as
// the tests above show).
TEST_F(FieldDisplayTest, WhereNothingDrawsTheScoreShowsNowhere) {
    struct Unseen {
        // Tying the flag to a scope restores it even when an ASSERT leaves the test early;
        // otherwise later tests would run with nothing drawn.
        Unseen() { host::Scene::SetUnseen(true); }
        ~Unseen() { host::Scene::SetUnseen(false); }
    };
    Show("Field");
    // The display settles while it is still seen, so the zeros below are its resting state, and
    // the points are scored only after drawing is off.
    driver.StepFrames(120);
    const Unseen unseen;
    session->score = 250;
    driver.StepFrames(300);
    ScoreCounter* counter = Widget<ScoreCounter>();
    ScoreBar* bar = Widget<ScoreBar>();
    ASSERT_TRUE(counter && bar);
    EXPECT_EQ(counter->label, "0");
    EXPECT_EQ(counter->GetBehaviour<host::TextWidget>()->text, "0");
    EXPECT_EQ(bar->GetBehaviour<host::SliderWidget>()->value(), 0);
    EXPECT_TRUE(counter->framesAsleep());
    EXPECT_TRUE(bar->framesAsleep());
    for (ScoreStar* s : host::Scene::FindAll<ScoreStar>()) {
        EXPECT_FALSE(s->filled) << static_cast<int>(s->starType);
        EXPECT_TRUE(s->framesAsleep()) << static_cast<int>(s->starType);
    }
}

TEST_F(FieldDisplayTest, MovesOrTimeShowByTheLevelsLimit) {
    session->movesCount = 7;
    Show("Field");
    ASSERT_TRUE(Widget<MoveCounter>());
    EXPECT_EQ(Widget<MoveCounter>()->label, "7");
    EXPECT_EQ(Widget<Timer>(), nullptr);

    // The limit changes while the board page is away, and the display picks the timer instead of
    // the move counter when the page returns.
    Show("YouLose");
    profile->limitation = Limitation::Time;
    // Time below zero is shown as 00:00, not as a negative time. Further down, 75.5 s is one
    // minute and 15.5 s, and the half second is dropped to give 01:15.
    session->timeLeft = -3;
    Show("Field");
    EXPECT_EQ(Widget<MoveCounter>(), nullptr);
    ASSERT_TRUE(Widget<Timer>());
    EXPECT_EQ(Widget<Timer>()->label, "00:00");
    session->timeLeft = 75.5f;
    driver.Step();
    EXPECT_EQ(Widget<Timer>()->label, "01:15");
}

// The displays make their texts again only when what they show changed: each kind of change
// still shows on the next frame, and a text written over by anything else is put right.
TEST_F(FieldDisplayTest, EveryChangeOfWhatTheDisplayShowsShowsAtOnce) {
    // Titles are told apart by the name of their scene object, since their texts change with the
    // language. With no match the result is a null pointer.
    const auto titleOf = [](const char* name) {
        for (Localizer* l : host::Scene::FindAll<Localizer>())
            if (l->sceneObject()->name() == name) return l->text();
        return static_cast<host::TextWidget*>(nullptr);
    };
    struct Case {
        const char* change;
        const char* page;
        std::function<void()> make;
        // This is called before the change is made, so it has to give the expected text without
        // relying on the change. That is why the language is passed to UiStrings explicitly
        // instead of being read from the settings.
        std::function<std::string()> shows;  // a text the page then shows
        // When true, the expected text must already be visible before the change; when false, it
        // must not be, which proves that the change brought it.
        bool putsBack = false;                // the text shown before the change, shown again
        // One frame is enough for most changes. Scored points get 120 because the counter climbs
        // to 40 step by step.
        int frames = 1;
    };
    // The functions reach session and profile through this, not through copies, because both are
    // replaced when the fixture is set up again for each case.
    const Case cases[] = {
        {"moves made", "Field", [this] { session->movesCount = 12; }, [] { return std::string("12"); }},
        {"points scored", "Field", [this] { session->score = 40; }, [] { return std::string("40"); }, false, 120},
        {"the language switched", "Field", [] { GameSettings::SetEng(false); },
         [] { return UiStrings::Get("hud.levelWord", false) + " 4"; }},
        {"another level", "Field", [this] { profile->level = 9; }, [] { return std::string("Level 9"); }},
        {"another level's profile", "Field",
         [this, other = std::make_shared<LevelProfile>()] {
             *other = *profile;
             // Only the level differs from the copied profile, so what has to be noticed is that
             // the current profile is now another object.
             other->level = 12;
             LevelProfile::main = other;
         },
         [] { return std::string("Level 12"); }},
        {"a title written over", "Field", [&] { titleOf("MovesTitle")->text = "?"; },
         [] { return UiStrings::Get("hud.moves", true); }, true},
        {"the level's label written over", "Field",
         [] { host::Scene::FindFirst<LevelCounter>()->label->text = "?"; },
         [] { return std::string("Level 4"); }, true},
        {"the language setting forgotten", "Field",
         [] {
             GameSettings::SetEng(false);
             // Setting and deleting happen between two frames, so Russian is never due on screen:
             // with no stored choice the system's "en" decides again and the label must still read
             // Level 4.
             host::SettingsStore::DeleteKey(GameSettings::LANGUAGE_ENG);
         },
         [] { return std::string("Level 4"); }, true},
        {"the settings replaced", "Field",
         [] {
             GameSettings::SetEng(false);
             // A new store holds no language choice, so the answer falls back to the system
             // language although the key itself was never deleted.
             host::SettingsStore::UseMemory();
         },
         [] { return std::string("Level 4"); }, true},
        {"the language switched, in a title", "Field", [] { GameSettings::SetEng(false); },
         [] { return UiStrings::Get("hud.moves", false); }},
        {"the system's language changed", "Field", [] { host::Application::SetSystemLanguage("ru"); },
         [] { return UiStrings::Get("hud.moves", false); }},
        {"the settings replaced, in a title", "Field",
         [] {
             GameSettings::SetEng(false);
             host::SettingsStore::UseMemory();
         },
         [] { return UiStrings::Get("hud.moves", true); }, true},
        {"a title's wording changed", "Field", [&] { host::Scene::FindFirst<Localizer>()->EngText = "Renamed"; },
         [] { return std::string("Renamed"); }},
        {"the level's word changed", "Field", [] { host::Scene::FindFirst<LevelCounter>()->EngText = "Stage"; },
         [] { return std::string("Stage 4"); }},
        {"the moves written over", "Field",
         [] { host::Scene::FindFirst<MoveCounter>()->sceneObject()->GetBehaviour<host::TextWidget>()->text = "?"; },
         [this] { return std::to_string(session->movesCount); }, true},
        {"the score written over", "Field",
         [] { host::Scene::FindFirst<ScoreCounter>()->sceneObject()->GetBehaviour<host::TextWidget>()->text = "?"; },
         [] { return std::string("0"); }, true},
        {"points scored on a result page", "YouLose", [this] { session->score = 70; },
         [] { return UiStrings::Format("result.scoreLine", true, {"70"}); }},
        {"the language switched on a result page", "YouLose", [] { GameSettings::SetEng(false); },
         [] { return UiStrings::Format("result.scoreLine", false, {"0"}); }},
        {"a result line written over", "YouLose",
         [] {
             // The result line is found by its full text at score 0, so the text has to be built
             // exactly as the page builds it.
             const std::string line = UiStrings::Format("result.scoreLine", true, {"0"});
             for (host::TextWidget* w : host::Scene::FindAll<host::TextWidget>())
                 if (w->text == line) w->text = "?";
         },
         [] { return UiStrings::Format("result.scoreLine", true, {"0"}); }, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new scene, as changes to the language, profile or wording would
        // otherwise carry over. The framework's own setup and teardown enclose the loop, so the
        // calls still pair up.
        TearDown();
        SetUp();
        Show(c.page);
        // The canvas is looked up inside the loop because the previous one went with the cleared
        // scene.
        auto* canvas = UIServer::main->GetBehaviour<host::WidgetCanvas>();
        const auto texts = [canvas] { return canvas->VisibleTexts(); };
        const std::string want = c.shows();
        const auto before = texts();
        c.make();
        for (int i = 0; i < c.frames; ++i) driver.Step();
        const auto after = texts();
        EXPECT_NE(std::find(after.begin(), after.end(), want), after.end()) << c.change << ": no \"" << want << "\"";
        // Finding the wanted text is not enough: moves and score both read "0" at the start, so an
        // overwritten score could hide behind the moves. No "?" may remain.
        EXPECT_EQ(std::count(after.begin(), after.end(), "?"), 0) << c.change;
        EXPECT_EQ(std::find(before.begin(), before.end(), want) != before.end(), c.putsBack) << c.change;
    }
}

TEST_F(FieldDisplayTest, TheCountersAndTheBarAtRestFollowEveryChangeOfTheScoreAndTheMoves) {
    struct Case {
        const char* change;
        std::function<void()> make;
        // Both numbers are given for each case, so a change to the score also proves that the
        // moves stay as they were, and the other way round.
        int score, moves;  // what the display then shows
    };
    const Case cases[] = {
        {"points scored", [this] { session->score = 40; }, 40, 0},
        {"points scored again after a rest",
         [this] {
             session->score = 40;
             // The counter first climbs to 40 and rests for the remainder of five seconds; adding
             // 60 then has to wake it, and it ends at 100.
             driver.StepFrames(300);
             session->score += 60;
         },
         100, 0},
        {"the score set back", [this] { session->score = 0; }, 0, 0},
        {"moves made", [this] { session->movesCount = 12; }, 0, 12},
        {"a move taken after a rest",
         [this] {
             session->movesCount = 12;
             driver.StepFrames(300);
             session->movesCount -= 1;
         },
         0, 11},
        {"the score's label written over", [this] { Widget<ScoreCounter>()->label = "?"; }, 0, 0},
        {"the moves' label written over", [this] { Widget<MoveCounter>()->label = "?"; }, 0, 0},
        {"the bar's value written over",
         [this] { Widget<ScoreBar>()->GetBehaviour<host::SliderWidget>()->SetValue(0.5f); }, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Show("Field");
        // Two seconds without a change let the widgets come to rest, so every change below meets a
        // display that has stopped updating.
        driver.StepFrames(120);  // everything at rest
        c.make();
        driver.StepFrames(300);
        ScoreBar* bar = Widget<ScoreBar>();
        ASSERT_TRUE(bar);
        const auto* slider = bar->GetBehaviour<host::SliderWidget>();
        ASSERT_TRUE(slider);
        EXPECT_EQ(Widget<ScoreCounter>()->label, std::to_string(c.score)) << c.change;
        // The bar is the score divided by the third star's 300, so 40 points give about 0.133 and
        // 100 points about 0.333. The comparison is exact, so the bar must land on the value and
        // not merely come near it.
        EXPECT_EQ(slider->value(), static_cast<float>(c.score) / 300.0f) << c.change;
        EXPECT_EQ(Widget<MoveCounter>()->label, std::to_string(c.moves)) << c.change;
    }
}

TEST(TimerFormat, MinutesAndSecondsOfAtLeastTwoDigits) {
    // Fractions are cut off, not rounded: 59.9 gives 00:59. Minutes are not folded into hours and
    // may take more than two digits, as 6000 / 60 = 100 shows.
    const std::pair<float, const char*> cases[] = {{75, "01:15"}, {5, "00:05"}, {600, "10:00"}, {6000, "100:00"},
                                                   {59.9f, "00:59"}, {0, "00:00"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(Timer::ToTimerFormat(t), text) << t;
}

TEST_F(FieldDisplayTest, TheTimeWarningSoundsOnceASecondFromTenSecondsLeft) {
    profile->limitation = Limitation::Time;
    session->timeLeft = 10.5f;
    Show("Field");
    // Sounds made while the page opened are taken and thrown away, so only later ones are counted.
    AudioAssistant::main->TakeSounded();
    auto warnings = [] {
        // Taking the sounds also empties the list, so each call counts only the warnings since the
        // call before.
        const std::vector<std::string> s = AudioAssistant::main->TakeSounded();
        return std::count(s.begin(), s.end(), "TimeWarrning");
    };
    driver.StepFrames(120);
    EXPECT_EQ(warnings(), 0) << "above ten seconds it keeps quiet";
    // The level is not started, so the time stays where the test puts it. At exactly 10 the
    // warning is due: one within the first 12 frames, 0.2 s, then three more in 180 frames, 3 s.
    session->timeLeft = 10.0f;
    driver.StepFrames(12);
    EXPECT_EQ(warnings(), 1);
    driver.StepFrames(180);
    EXPECT_EQ(warnings(), 3);
    session->timeLeft = 0;
    driver.StepFrames(120);
    EXPECT_EQ(warnings(), 0) << "the time is up";
}

TEST_F(FieldDisplayTest, TheGoalSentenceFollowsTheLanguage) {
    // Each sentence draws its number from the field that fits the goal and the limit: duraction 90
    // becomes 01:30, while the score goal uses firstStarScore, 100, and moveCount, 25.
    profile->target = FieldTarget::Jelly;
    profile->limitation = Limitation::Time;
    profile->duraction = 90;
    EXPECT_EQ(TargetDescriptionDisplay::Describe(*profile, true),
              "You should to destroy all jellies in this level. You have only 01:30 of time for doing this.");
    profile->target = FieldTarget::Score;
    profile->limitation = Limitation::Moves;
    EXPECT_EQ(TargetDescriptionDisplay::Describe(*profile, false),
              "Наберите 100 очков. У Вас только 25 ходов, чтобы достичь цели.");

    // The choice is written straight to the store as 0, which means not English, before the page
    // opens, so the widget must build its sentence from the stored setting.
    host::SettingsStore::SetInt(GameSettings::LANGUAGE_ENG, 0);
    Show("Field");
    EXPECT_EQ(Widget<TargetDescriptionDisplay>()->text, "Наберите 100 очков. У Вас только 25 ходов, чтобы достичь цели.");
}

TEST_F(FieldDisplayTest, TheLanguageComesFromTheSettingOrElseTheSystem) {
    host::Application::SetSystemLanguage("ru");
    EXPECT_FALSE(GameSettings::Eng());
    // A system language other than Russian, here German, gives English. That makes the stored
    // false below a real test, since it contradicts what the system would give.
    host::Application::SetSystemLanguage("de");
    EXPECT_TRUE(GameSettings::Eng());
    GameSettings::SetEng(false);
    EXPECT_FALSE(GameSettings::Eng()) << "a stored choice wins over the system language";
}

// A title sleeps while it reads as it should; what wakes it shows in the next frame, and it
// sleeps again.
TEST_F(FieldDisplayTest, ATitleSleepsUntilItsLanguageChanges) {
    Show("Field");
    Localizer* title = nullptr;
    for (Localizer* l : host::Scene::FindAll<Localizer>())
        if (l->sceneObject()->name() == std::string("MovesTitle")) title = l;
    ASSERT_TRUE(title);
    driver.StepFrames(3);
    EXPECT_TRUE(title->framesAsleep());
    GameSettings::SetEng(false);
    // The title is awake as soon as the setting changes, before any frame runs; one frame then
    // rewrites the text and puts it back to sleep.
    EXPECT_FALSE(title->framesAsleep());
    driver.Step();
    EXPECT_EQ(title->text()->text, UiStrings::Get("hud.moves", false));
    EXPECT_TRUE(title->framesAsleep());
    host::Application::SetSystemLanguage("en");
    // Deleting the stored choice must wake the title too: the system language "en" decides again
    // and the English text returns within one frame.
    host::SettingsStore::DeleteKey(GameSettings::LANGUAGE_ENG);
    driver.Step();
    EXPECT_EQ(title->text()->text, UiStrings::Get("hud.moves", true));
}

// Calm motion is read every frame from a kept answer: every way the store changes must show.
TEST_F(FieldDisplayTest, CalmMotionFollowsEveryChangeOfTheSettings) {
    struct Step {
        const char* change;
        std::function<void()> make;
        bool calm;
    };
    // The steps run in order on one store, and each starts from what the last one left. Replacing
    // or deleting proves something only because calm motion was on just before.
    const Step steps[] = {
        {"switched on", [] { GameSettings::SetCalmMotion(true); }, true},
        {"the settings replaced", [] { host::SettingsStore::UseMemory(); }, false},
        {"set in the store", [] { host::SettingsStore::SetInt("calmMotion", 1); }, true},
        {"deleted from the store", [] { host::SettingsStore::DeleteKey("calmMotion"); }, false},
        {"switched on and off", [] {
             GameSettings::SetCalmMotion(true);
             GameSettings::SetCalmMotion(false);
         }, false},
    };
    EXPECT_FALSE(GameSettings::CalmMotion());
    for (const Step& s : steps) {
        s.make();
        // No frame runs between the change and this reading, so the kept answer has to be renewed
        // by the change itself and not by the next frame.
        EXPECT_EQ(GameSettings::CalmMotion(), s.calm) << s.change;
    }
}

TEST(UiStringsTable, EveryTextExistsInBothLanguages) {
    std::string error;
    ASSERT_TRUE(UiStrings::Load(DefaultAssetsDir() / "ui" / "strings.json", error)) << error;
    ASSERT_FALSE(UiStrings::All().empty());
    for (const auto& [key, entry] : UiStrings::All()) {
        EXPECT_FALSE(entry.en.empty()) << key;
        EXPECT_FALSE(entry.ru.empty()) << key;
    }
    // The loop above sees only the entries that are in the file, so a key that is absent
    // altogether would go unnoticed there; this list names the ones that must exist.
    for (const char* key : {"goal.Score", "goal.Jelly", "goal.Block", "goal.Color", "goal.SugarDrop", "limit.Moves",
                            "limit.Time", "hud.level", "hud.moves", "hud.time", "hud.score", "hud.target",
                            "result.win", "result.lastWin", "result.lose", "result.noMoreMoves", "result.restart",
                            "result.next", "result.quit", "result.giveUp", "result.video", "result.score",
                            "result.best", "result.noMoreMovesOffer"})
        EXPECT_TRUE(UiStrings::Has(key)) << key;
}

}  // namespace
