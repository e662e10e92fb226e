#include <gtest/gtest.h>
#include "ui/color_target_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../support/ui_fixture.h"
#include "board/field_assistant.h"
#include "host/application.h"
#include "host/ui/image_widget.h"
#include "host/ui/scroll_pane.h"
#include "session/session_assistant.h"
#include "ui/game_settings.h"
#include "ui/level_button.h"
#include "ui/level_button_locker.h"
#include "ui/level_map_optimizer.h"
#include "ui/score_star_from_memory.h"
#include "ui/target_description_display.h"

namespace {

using ui_test::GameUiFixture;

class GamePagesTest : public GameUiFixture {
protected:
    // From the title to level `n`'s popup.
    void OpenPopup(int n) {
        if (Page() == "MainMenu") {
            ASSERT_TRUE(Press("Play"));
        }
        ASSERT_EQ(Page(), "LevelList");
        ScrollTo(n);
        ASSERT_TRUE(Press(std::to_string(n))) << "level " << n << " is not on the map";
        ASSERT_EQ(Page(), "LevelSelectPopup");
    }
    // The first level of the map that `pick` takes.
    template <class Pick>
    int FirstLevel(Pick pick) {
        for (const auto& [number, button] : LevelButton::all)
            if (button && button->profile && pick(*button->profile)) return number;
        ADD_FAILURE() << "the map has no such level";
        return 1;
    }
    // Scrolls the map so that level `n`'s button is in the middle of the view.
    void ScrollTo(int n) {
        LevelButton* b = LevelButton::Find(n);
        ASSERT_TRUE(b);
        auto* pane = UIServer::main->sceneObject()->FindChild("Map")->GetBehaviour<host::ScrollPane>();
        const host::WidgetPlacement& at = b->GetBehaviour<host::Widget>()->placement();
        pane->ScrollTo((at.offsetMin.y + at.offsetMax.y) / 2 - pane->viewportHeight() / 2);
        driver.Step();
    }
    // The stars picture of level `n`'s map button; empty when it shows none.
    std::string MapStars(int n) {
        host::SceneObject* go = LevelButton::Find(n)->sceneObject()->FindChild("Stars");
        auto* image = go ? go->GetBehaviour<host::ImageWidget>() : nullptr;
        return image && image->enabled() && go->activeInTree() ? image->sprite : "";
    }
    bool Has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
};

// The road of a first game: title, map, popup with the goal, the board, a win with its stars,
// back to the map with the next level open and the stars of the first shown.
TEST_F(GamePagesTest, AFirstGameGoesFromTheTitleThroughTheMapToAWinAndBack) {
    EXPECT_EQ(Page(), "MainMenu");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Play", "Settings", "Quit", "Store", "Share"}));
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(Page(), "LevelList");
    EXPECT_TRUE(Shows("1"));
    EXPECT_FALSE(Shows("2")) << "level 2 is locked on a new game";

    ASSERT_TRUE(Press("1"));
    EXPECT_EQ(Page(), "LevelSelectPopup");
    const std::vector<std::string> popup = Texts();
    EXPECT_TRUE(Has(popup, "Level 1"));
    EXPECT_TRUE(Has(popup, LevelProfile::main->titleEn));
    EXPECT_TRUE(Has(popup, TargetDescriptionDisplay::Describe(*LevelProfile::main, true)));
    EXPECT_TRUE(Has(popup, "Best score: 0"));

    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(Page(), "Field");
    EXPECT_TRUE(SessionAssistant::main->isPlaying);
    // Level 1 is played on moves: the store's extra moves and the cut booster are at hand.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"StoreBooster", "Pause", "CutBooster"}));

    // The win as the session ends it, with a score past the second star.
    const int score = LevelProfile::main->secondStarScore + 1;
    SessionAssistant::main->score = score;
    SessionAssistant::main->ShowWinPopup();
    Settle();
    EXPECT_EQ(Page(), "YouWin");
    driver.StepFrames(40);  // the stars look twice a second
    EXPECT_TRUE(Has(Texts(), "Score: " + std::to_string(score)));
    EXPECT_TRUE(Has(Texts(), "Best: " + std::to_string(score)));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Restart", "Map", "Next"}));

    ASSERT_TRUE(Press("Map"));
    ASSERT_TRUE(WaitPage("LevelList"));
    EXPECT_TRUE(Shows("2")) << "winning level 1 opens level 2";
    EXPECT_FALSE(Shows("3"));
    EXPECT_EQ(MapStars(1), "stars_2");
    EXPECT_EQ(MapStars(2), "");
}

TEST_F(GamePagesTest, ALockedLevelDoesNotOpen) {
    ASSERT_TRUE(Press("Play"));
    LevelButton::PlayLevel(99);  // no such level: nothing
    EXPECT_EQ(Page(), "LevelList");
    ASSERT_TRUE(LevelButton::Find(3));
    EXPECT_TRUE(LevelButton::Find(3)->IsLocked());
    EXPECT_FALSE(Press("3"));
    EXPECT_EQ(Page(), "LevelList");
}

// The pause page stops the game clock: a timed level's timer stands still until resumed.
TEST_F(GamePagesTest, PauseStopsTheTimerAndResumeGoesOn) {
    LevelButtonLocker::UnlockAllLevels();
    OpenPopup(FirstLevel([](const LevelProfile& p) { return p.limitation == Limitation::Time; }));
    ASSERT_EQ(LevelProfile::main->limitation, Limitation::Time);
    ASSERT_TRUE(Press("Play"));
    driver.StepFrames(120);
    const float running = SessionAssistant::main->timeLeft;
    EXPECT_LT(running, 90);

    ASSERT_TRUE(Press("Pause"));
    EXPECT_EQ(Page(), "Pause");
    EXPECT_EQ(host::Clock::timeScale(), 0);
    const float paused = SessionAssistant::main->timeLeft;
    driver.StepFrames(300);
    EXPECT_EQ(SessionAssistant::main->timeLeft, paused) << "five seconds of pause take no time";

    ASSERT_TRUE(Press("Resume"));
    EXPECT_EQ(Page(), "Field");
    EXPECT_EQ(host::Clock::timeScale(), 1);
    driver.StepFrames(120);
    EXPECT_LT(SessionAssistant::main->timeLeft, paused);

    // Escape pauses too, and takes the pause away again.
    Escape();
    EXPECT_EQ(Page(), "Pause");
    Escape();
    EXPECT_EQ(Page(), "Field");
}

TEST_F(GamePagesTest, RestartAndLeavingGoThroughThePopupAndTheMap) {
    OpenPopup(1);
    ASSERT_TRUE(Press("Play"));
    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Press("Restart"));
    ASSERT_TRUE(WaitPage("LevelSelectPopup"));
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(FieldAssistant::main->slotFolder.Get(), nullptr) << "the old board is gone";

    ASSERT_TRUE(Press("Play"));
    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Press("Map"));
    ASSERT_TRUE(WaitPage("LevelList"));
    EXPECT_EQ(FieldAssistant::main->slotFolder.Get(), nullptr);
    EXPECT_FALSE(SessionAssistant::main->isPlaying);
}

// A Color level is started when it is chosen, so the popup can count its colours; closing the
// popup takes that board away again.
TEST_F(GamePagesTest, AColorLevelsPopupCountsItsColoursAndClosingItTakesTheBoardAway) {
    LevelButtonLocker::UnlockAllLevels();
    OpenPopup(FirstLevel([](const LevelProfile& p) { return p.target == FieldTarget::Color; }));
    ASSERT_EQ(LevelProfile::main->target, FieldTarget::Color);
    EXPECT_NE(FieldAssistant::main->slotFolder.Get(), nullptr);
    const auto& counts = SessionAssistant::main->countOfEachTargetCount;
    const std::vector<std::string> texts = Texts();
    for (int count : counts)
        if (count > 0) {
            EXPECT_TRUE(Has(texts, std::to_string(count))) << count;
        }
    ASSERT_TRUE(Press("Close"));
    ASSERT_TRUE(WaitPage("LevelList"));
    EXPECT_EQ(FieldAssistant::main->slotFolder.Get(), nullptr);
}

// The colour counts stay inert on a level of another target, and count again on the next
// Color level.
TEST_F(GamePagesTest, AColorLevelChosenAfterAnotherTargetsLevelCountsItsColours) {
    LevelButtonLocker::UnlockAllLevels();
    OpenPopup(FirstLevel([](const LevelProfile& p) { return p.target != FieldTarget::Color; }));
    ASSERT_TRUE(Press("Close"));
    ASSERT_TRUE(WaitPage("LevelList"));
    OpenPopup(FirstLevel([](const LevelProfile& p) { return p.target == FieldTarget::Color; }));
    ASSERT_EQ(LevelProfile::main->target, FieldTarget::Color);
    const auto& counts = SessionAssistant::main->countOfEachTargetCount;
    const std::vector<ColorTargetBar*> bars = host::Scene::FindAll<ColorTargetBar>();
    ASSERT_FALSE(bars.empty());
    for (const ColorTargetBar* bar : bars) {
        ASSERT_TRUE(bar->active) << bar->sceneObject()->name();
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(bar->counters[i], std::to_string(counts[i])) << i;
            if (const host::SceneObject* item = bar->items[i].Get()) {
                EXPECT_EQ(item->activeFlag(), counts[i] > 0) << i;
            }
        }
    }
}

// Every page answers the back key as a player expects.
TEST_F(GamePagesTest, EscapeLeadsBackOnEveryPage) {
    Escape();
    EXPECT_TRUE(host::Application::QuitRequested()) << "the title page's back key quits";
    host::Application::ResetQuit();
    ASSERT_TRUE(Press("Settings"));
    EXPECT_EQ(Page(), "Settings");
    Escape();
    EXPECT_EQ(Page(), "MainMenu");
    ASSERT_TRUE(Press("Play"));
    OpenPopup(1);
    Escape();
    EXPECT_EQ(Page(), "LevelList");
    Escape();
    EXPECT_EQ(Page(), "MainMenu");
    EXPECT_FALSE(host::Application::QuitRequested());
}

// The language switch changes every text on the screen at once, with nothing left behind.
TEST_F(GamePagesTest, TheLanguageSwitchChangesEveryVisibleTextAtOnce) {
    ASSERT_TRUE(Press("Settings"));
    const std::vector<std::string> english = Texts();
    EXPECT_TRUE(Has(english, "Music"));
    ASSERT_TRUE(Press("Language"));
    EXPECT_FALSE(GameSettings::Eng());
    const std::vector<std::string> russian = Texts();
    ASSERT_EQ(russian.size(), english.size());
    for (const std::string& t : russian) EXPECT_FALSE(Has(english, t)) << t << " stayed in English";
    EXPECT_TRUE(Has(russian, "Музыка"));
    Escape();
    for (const std::string& t : Texts())
        EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; }) || t == "Chipfall")
            << t;
}

TEST_F(GamePagesTest, TheSwitchesKeepMusicAndSoundInTheSettings) {
    ASSERT_TRUE(Press("Settings"));
    ASSERT_TRUE(Press("Sound"));
    EXPECT_FALSE(GameSettings::SoundOn());
    host::SceneObject* off = UIServer::main->sceneObject()->FindChild("SoundOff");
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->activeFlag()) << "the crossed-out icon shows while sound is off";
    ASSERT_TRUE(Press("Music"));
    EXPECT_FALSE(GameSettings::MusicOn());
    EXPECT_EQ(host::SettingsStore::GetInt("music", 1), 0);
    ASSERT_TRUE(Press("Music"));
    EXPECT_TRUE(GameSettings::MusicOn());
}

// What a player leaves behind is there on the next start: progress, settings, the map's place.
TEST_F(GamePagesTest, ANewStartKeepsProgressSettingsAndTheMapsScrollPosition) {
    // On a wide screen the map of ten levels is taller than its view.
    host::SettingsStore::SetInt("Complete_1", 1);
    host::SettingsStore::SetInt("Best_Score_1", 100000);
    GameSettings::SetEng(false);
    Build(1280, 720);
    ASSERT_TRUE(Press("Play"));
    auto* pane = UIServer::main->sceneObject()->FindChild("Map")->GetBehaviour<host::ScrollPane>();
    ASSERT_TRUE(pane);
    ASSERT_GT(pane->range(), 0);
    host::Input::SetPointerPosition(640, 400);
    host::Input::FeedWheel(-1);  // one notch down
    driver.Step();
    const float kept = pane->position();
    ASSERT_GT(kept, 0);
    ASSERT_TRUE(Press("Back"));
    EXPECT_EQ(LevelMapOptimizer::GridPosY(), kept);

    Build(1280, 720);
    EXPECT_FALSE(GameSettings::Eng());
    ASSERT_TRUE(Press("Play"));
    pane = UIServer::main->sceneObject()->FindChild("Map")->GetBehaviour<host::ScrollPane>();
    EXPECT_EQ(pane->position(), kept);
    EXPECT_EQ(MapStars(1), "stars_3");
    EXPECT_FALSE(LevelButton::Find(2)->IsLocked());
}

// The rate prompt comes from the sixth start on, until the player likes the game.
TEST_F(GamePagesTest, TheRatePromptShowsFromTheSixthStartUntilLiked) {
    for (int start = 2; start <= 7; ++start) {
        Build();
        const bool shown = UIServer::main->RatePanel && UIServer::main->RatePanel->activeFlag();
        EXPECT_EQ(shown, start >= 6) << "start " << start;
        EXPECT_EQ(UIServer::GameStartCount(), start);
    }
    EXPECT_TRUE(Shows("Rate"));
    EXPECT_FALSE(Shows("Play")) << "the prompt covers the title";
    ASSERT_TRUE(Press("Rate"));
    EXPECT_TRUE(UIServer::Liked());
    ASSERT_FALSE(host::Application::Requests().empty());
    EXPECT_EQ(host::Application::Requests().back(), "open market://details?id=" + host::Application::PackageId());
    for (int start = 0; start < 2; ++start) {
        Build();
        EXPECT_FALSE(UIServer::main->RatePanel->activeFlag());
        EXPECT_EQ(UIServer::GameStartCount(), 7) << "once liked, the count stops";
    }
}

TEST_F(GamePagesTest, SharingCopiesTheStoreAddressAndSaysSo) {
    ASSERT_TRUE(Press("Share"));
    ASSERT_FALSE(host::Application::Requests().empty());
    EXPECT_EQ(host::Application::Requests().back(),
              "share Chipfall: https://play.google.com/store/apps/details?id=" + host::Application::PackageId());
    EXPECT_TRUE(Has(Texts(), "Link copied to the clipboard"));
    driver.StepFrames(200);
    EXPECT_FALSE(Has(Texts(), "Link copied to the clipboard")) << "the notice goes by itself";
}

// The first visit of the map shows the furthest level open; later visits keep their place.
TEST_F(GamePagesTest, TheFirstVisitOfTheMapShowsTheFurthestOpenLevel) {
    const int count = static_cast<int>(LevelButton::all.size());
    ASSERT_GE(count, 30);
    for (int i = 1; i < 30; ++i) host::SettingsStore::SetInt("Complete_" + std::to_string(i), 1);
    Build();
    ASSERT_TRUE(Press("Play"));
    driver.StepFrames(2);
    EXPECT_TRUE(Shows("30"));
    EXPECT_FALSE(Shows("1")) << "scrolled away from the top";
    ASSERT_TRUE(Press("30"));
    ASSERT_TRUE(Press("Close"));
    EXPECT_TRUE(Shows("30")) << "the map is where it was";
}

TEST_F(GamePagesTest, UnlockAllLevelsOpensEveryLevelOfTheMap) {
    ASSERT_TRUE(Press("Settings"));
    ASSERT_TRUE(Press("UnlockAll"));
    const int count = static_cast<int>(LevelButton::all.size());
    ASSERT_GE(count, 10);
    for (int i = 1; i <= count; ++i) EXPECT_EQ(host::SettingsStore::GetInt("Complete_" + std::to_string(i)), 1) << i;
    EXPECT_FALSE(host::SettingsStore::HasKey("Complete_" + std::to_string(count + 1)));
    for (int i = 1; i <= count; ++i) EXPECT_FALSE(LevelButton::Find(i)->IsLocked()) << i;
}

}  // namespace
