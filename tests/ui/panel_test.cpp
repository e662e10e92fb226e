/*
 * Drives a UIServer with CPanel children through page changes and checks which panels show, when
 * their clips run, and how the game clock and the back key follow. The fixture builds panels and
 * pages under an inactive server and then activates it, so the first driver step brings up the
 * default page. CPanel::uiAnimation is the count of running clips that the panels share. ShowPage
 * drops a request while that count is above zero, so a test calls Settle before it asks for
 * another page.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../support/scene_fixture.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/ui/fade_group.h"
#include "ui/back_button_handler.h"
#include "ui/c_panel.h"
#include "ui/game_pause_object.h"
#include "ui/ui_server.h"

namespace {

// A page manager over four panels: "Map" and "Board" with show and hide clips of 0.2 s, "Help"
// with a show clip only and "Hud" with none; "Clock" keeps the game clock running.
class PanelTest : public scene_test::HostFixture {
protected:
    PanelTest() : HostFixture(1) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::Input::Reset();
        // Both counts are static and outlive a test. A clip count left above zero would make
        // ShowPage drop the next test's requests.
        CPanel::uiAnimation = 0;
        GamePauseObject::activeObjectsCount = 0;
        for (const char* name : {"TestShow", "TestHide"}) {
            host::AnimationClip clip;
            clip.name = name;
            clip.length = 0.2f;
            // The fifth letter of the name picks the direction: 'S' in TestShow fades alpha from 0
            // to 1 over 0.2 s, 'H' in TestHide fades it from 1 to 0.
            clip.tracks.push_back({"", "alpha", host::KeyInterpolation::Linear,
                                   {{0, name[4] == 'S' ? 0.0f : 1.0f}, {0.2f, name[4] == 'S' ? 1.0f : 0.0f}}});
            host::AnimationClips::Add(clip);
        }
        host::SceneObject* go = host::SceneObject::Create("UIServer");
        // Kept inactive while the panels are hung below it and the page list is filled, so that
        // activation finds the tree complete.
        go->SetActive(false);
        ui = go->AddBehaviour<UIServer>();
        Panel("Map", "TestShow", "TestHide");
        Panel("Board", "TestShow", "TestHide");
        Panel("Help", "TestShow", "");
        Panel("Hud", "", "");
        Panel("Clock", "", "")->sceneObject()->AddBehaviour<GamePauseObject>();
        ui->defaultPage = "Map";
        ui->pages = {Page{"Map", {"Map"}},
                     Page{"Field", {"Board", "Hud", "Clock", "?Help"}},
                     Page{"Both", {"Help", "?Help", "Hud"}},
                     Page{"Empty", {}}};
        go->SetActive(true);
        // Hidden through the scene objects, not through CPanel::SetActive, so that no hide clip is
        // asked for here.
        for (CPanel* p : panels) p->sceneObject()->SetActive(false);
    }

    CPanel* Panel(const std::string& name, const char* show, const char* hide) {
        host::SceneObject* go = host::SceneObject::Create(name);
        go->SetParent(ui->sceneObject(), false);
        go->AddBehaviour<host::FadeGroup>();
        go->AddBehaviour<host::Animation>();
        auto* p = go->AddBehaviour<CPanel>();
        p->show = show;
        p->hide = hide;
        panels.push_back(p);
        byName[name] = p;
        return p;
    }
    // The object's own flag stays true while a hide clip runs, so a test that expects a panel to
    // be gone must settle first.
    bool Shown(const std::string& name) { return byName[name]->sceneObject()->activeFlag(); }
    void Settle() { driver.StepUntil([] { return CPanel::uiAnimation == 0; }, 5); }

    UIServer* ui = nullptr;
    std::vector<CPanel*> panels;
    std::map<std::string, CPanel*> byName;
    host::FrameDriver driver;
};

TEST_F(PanelTest, TheFirstFrameCollectsThePanelsAndShowsTheDefaultPageWithItsClip) {
    driver.Step();
    EXPECT_EQ(ui->dPanels.size(), 5u);
    EXPECT_EQ(ui->currentPage, "Map");
    EXPECT_TRUE(Shown("Map"));
    EXPECT_EQ(byName["Map"]->currentClip, "TestShow");
    EXPECT_EQ(CPanel::uiAnimation, 1);
    EXPECT_GT(byName["Map"]->GetBehaviour<host::FadeGroup>()->alpha(), 0) << "posed by its clip before it is drawn";
    Settle();
    EXPECT_EQ(byName["Map"]->currentClip, "");
    EXPECT_FLOAT_EQ(byName["Map"]->GetBehaviour<host::FadeGroup>()->alpha(), 1);
}

TEST_F(PanelTest, APageChangeDuringAClipIsDroppedAndTheSamePageTwiceChangesNothing) {
    driver.Step();
    ui->ShowPage("Field");
    EXPECT_EQ(ui->currentPage, "Map") << "the show clip of the first page still runs";
    EXPECT_EQ(ui->previousPage, "");
    Settle();
    ui->ShowPage("Field");
    EXPECT_EQ(ui->currentPage, "Field");
    EXPECT_EQ(ui->previousPage, "Map");
    EXPECT_TRUE(Shown("Map")) << "hiding with its clip";
    EXPECT_TRUE(Shown("Board"));
    EXPECT_TRUE(Shown("Hud")) << "a panel without a show clip is there at once";
    Settle();
    EXPECT_FALSE(Shown("Map"));
    ui->ShowPage("Field");
    // Had the repeated request been taken, the page left would have been "Field" itself and "Map"
    // would be lost as the way back.
    EXPECT_EQ(ui->previousPage, "Map");
}

TEST_F(PanelTest, ThePreviousPageSwitchesBackAndForth) {
    driver.Step();
    Settle();
    ui->ShowPage("Field");
    Settle();
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "Map");
    Settle();
    // The two names change places on each call: current Field and previous Map become Map and
    // Field, then Field and Map again.
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "Field");
}

// A "?" entry leaves its panel as it is, shown or hidden, even beside a plain entry for it.
TEST_F(PanelTest, AQuestionMarkEntryLeavesItsPanelAsItIs) {
    driver.Step();
    Settle();
    ui->ShowPage("Field");
    Settle();
    EXPECT_FALSE(Shown("Help")) << "hidden before, hidden after";
    // Shown by hand, outside any page. Its show clip must end before the next ShowPage, which
    // would otherwise be dropped.
    byName["Help"]->SetActive(true);
    Settle();
    // "Map" has no entry for Help, plain or with "?", so this change hides it.
    ui->ShowPage("Map");
    Settle();
    EXPECT_FALSE(Shown("Help"));
    byName["Help"]->SetActive(true);
    Settle();
    ui->ShowPage("Both");
    Settle();
    EXPECT_TRUE(Shown("Help")) << "shown before, still shown";
    // A page without entries hides every panel, whatever was shown before.
    ui->ShowPage("Empty");
    Settle();
    for (CPanel* p : panels) EXPECT_FALSE(p->sceneObject()->activeFlag()) << p->sceneObject()->name();
}

TEST_F(PanelTest, HideAllKeepsThePageNamesAndGivesBackARunningShowClip) {
    driver.Step();
    ASSERT_EQ(CPanel::uiAnimation, 1);
    ui->HideAll();
    // The count goes 1 - 1 + 1 = 1. Without the giving back it would be 2, stay at 1 after the
    // hide clip, and block later page changes.
    EXPECT_EQ(CPanel::uiAnimation, 1) << "the show clip's count is given back before the hide clip's";
    EXPECT_EQ(byName["Map"]->currentClip, "TestHide");
    Settle();
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FALSE(Shown("Map"));
    EXPECT_EQ(ui->currentPage, "Map");
    // HideAll left "Map" as the current name, so this request counts as a repeat although nothing
    // is on screen; a different page is needed to bring panels back.
    ui->ShowPage("Map");
    EXPECT_FALSE(Shown("Map")) << "the current page asked again is ignored";
    ui->ShowPage("Field");
    EXPECT_TRUE(Shown("Board"));
}

TEST_F(PanelTest, APanelWithoutAHideClipVanishesAtOnce) {
    driver.Step();
    Settle();
    byName["Help"]->SetActive(true);
    Settle();
    byName["Help"]->SetActive(false);
    EXPECT_FALSE(Shown("Help"));
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

// The game clock runs only while a panel with a GamePauseObject shows; clips run on real time.
TEST_F(PanelTest, TheGameClockRunsOnlyWhileItsPanelShows) {
    driver.Step();
    // No pause object is active on the "Map" page, so the count is 0 and this call stops the
    // clock.
    ui->SetPause(GamePauseObject::activeObjectsCount == 0);
    EXPECT_EQ(host::Clock::timeScale(), 0);
    Settle();
    ui->ShowPage("Field");
    // Clock has no clips, so its GamePauseObject takes effect inside ShowPage and the scale
    // changes before another frame runs.
    EXPECT_EQ(host::Clock::timeScale(), 1);
    Settle();
    ui->ShowPage("Map");
    EXPECT_EQ(host::Clock::timeScale(), 0);
    const float before = host::Clock::time();
    Settle();
    EXPECT_EQ(CPanel::uiAnimation, 0) << "clips end with the clock stopped";
    EXPECT_EQ(host::Clock::time(), before);
}

// Of the back-key handlers shown, the frontmost acts, once per press.
TEST_F(PanelTest, TheFrontmostBackHandlerActs) {
    // Board's handler would lead to "Empty" and Hud's to the previous page, so the page reached
    // tells which one acted. Hud was created after Board under the same parent, which puts it in
    // front.
    auto* under = byName["Board"]->sceneObject()->AddBehaviour<BackButtonHandler>();
    under->Page = "Empty";
    auto* over = byName["Hud"]->sceneObject()->AddBehaviour<BackButtonHandler>();
    over->ShowPreviesPage = true;
    driver.Step();
    Settle();
    ui->ShowPage("Field");
    Settle();
    // Held for a single frame and then released, which makes one press.
    host::Input::SetKey(host::KeyCode::Escape, true);
    driver.Step();
    host::Input::SetKey(host::KeyCode::Escape, false);
    EXPECT_EQ(ui->currentPage, "Map") << "the previous page";
    EXPECT_EQ(ui->previousPage, "Field");
}

}  // namespace
