/*
 * Checks the page bookkeeping of UIServer on its own: the page table, the current and previous
 * names, the pause switch and the reward for a video. No panels are in the scene, so no clip can
 * hold up a page change and requests may follow each other without waiting. The table and the
 * default page appear with the first driver step, so the page tests take that step before they
 * call ShowPage.
 */
#include <gtest/gtest.h>

#include "../support/scene_fixture.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "session/session_assistant.h"
#include "ui/ui_server.h"

namespace {

class UIServerTest : public scene_test::HostFixture {
protected:
    UIServerTest() : HostFixture(1) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::SceneObject* go = host::SceneObject::Create("UIServer");
        ui = go->AddBehaviour<UIServer>();
        ui->defaultPage = "LevelList";
        // The entries name panels that do not exist here; the page names alone matter to these
        // tests.
        ui->pages = {Page{"LevelList", {"Map"}}, Page{"Field", {"Board", "?Booster"}}, Page{"YouWin", {}}};
    }

    UIServer* ui = nullptr;
    host::FrameDriver driver;
};

TEST_F(UIServerTest, TheFirstFrameBuildsThePageTableAndShowsTheDefaultPage) {
    EXPECT_EQ(UIServer::main, ui);
    EXPECT_EQ(ui->currentPage, "");
    driver.Step();
    EXPECT_EQ(ui->currentPage, "LevelList");
    EXPECT_EQ(ui->previousPage, "");
    ASSERT_EQ(ui->dPages.count("Field"), 1u);
    // The key keeps its question mark, so a lookup without it would miss the entry.
    EXPECT_EQ(ui->dPages["Field"].count("?Booster"), 1u);
}

TEST_F(UIServerTest, ShowingTheCurrentPageAgainChangesNothing) {
    driver.Step();
    ui->ShowPage("Field");
    ui->ShowPage("Field");
    EXPECT_EQ(ui->currentPage, "Field");
    // A repeat that was taken would have put "Field" here.
    EXPECT_EQ(ui->previousPage, "LevelList");
}

TEST_F(UIServerTest, ThePreviousPageSwitchesBackAndForth) {
    driver.Step();
    ui->ShowPage("Field");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "LevelList");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "Field");
}

TEST_F(UIServerTest, HideAllKeepsThePageNames) {
    driver.Step();
    ui->ShowPage("Field");
    ui->HideAll();
    EXPECT_EQ(ui->currentPage, "Field");
    EXPECT_EQ(ui->previousPage, "LevelList");
}

TEST_F(UIServerTest, PauseStopsTheGameClock) {
    ui->SetPause(true);
    EXPECT_EQ(host::Clock::timeScale(), 0);
    // The time scale is global, so the test also leaves the clock running.
    ui->SetPause(false);
    EXPECT_EQ(host::Clock::timeScale(), 1);
}

TEST_F(UIServerTest, AWatchedVideoGivesFiveMovesOnlyWhileTheLevelIsPlayed) {
    auto* session = host::SceneObject::Create("SessionAssistant")->AddBehaviour<SessionAssistant>();
    driver.Step();
    ui->ShowPage("YouWin");
    session->movesCount = 0;
    // With no level in play the reward is ignored: the moves stay at 0 and the page stays
    // "YouWin".
    session->isPlaying = false;
    ui->AdManager_AdRewarded();
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_EQ(ui->currentPage, "YouWin");
    session->isPlaying = true;
    session->wait = true;
    // In play the same call adds five moves to 0, ends the wait and returns to "Field".
    ui->AdManager_AdRewarded();
    EXPECT_EQ(session->movesCount, 5);
    EXPECT_FALSE(session->wait);
    EXPECT_EQ(ui->currentPage, "Field");
}

}  // namespace
