#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "chips/chip.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "session/session_assistant.h"
#include "ui/ui_server.h"

// The win bonus in the whole game, with the game's own chips and their pop off the board: on a
// won level every move left becomes a power-up.

namespace {

class WinBonusPlayTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        host::Scene::Clear();
        LevelProfile::main = nullptr;
    }
};

TEST_P(WinBonusPlayTest, EveryMoveLeftOnAWonLevelMakesItsPowerup) {
    const int level = GetParam();
    const std::filesystem::path file =
        std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels" / LevelFileName(level);
    LevelFileResult loaded = LoadLevelFile(file);
    ASSERT_TRUE(loaded.Ok());
    // Won at the first quiet moment, with every move still left.
    loaded.profile->target = FieldTarget::Score;
    loaded.profile->limitation = Limitation::Moves;
    loaded.profile->moveCount = 30;
    loaded.profile->firstStarScore = 1;
    loaded.profile->thirdStarScore = 2;

    host::SettingsStore::UseMemory();
    ResetHeadlessWorld(31 + static_cast<std::uint64_t>(level));
    GameSceneOptions scene;
    scene.startLevel = loaded.profile;
    BuildGameScene(scene);
    host::FrameDriver driver(1.0 / 60.0);
    driver.Step();
    StartCurrentLevel();
    ASSERT_TRUE(SessionAssistant::main);
    SessionAssistant& session = *SessionAssistant::main;
    session.score = 10;

    std::vector<host::Ref<Chip>> seen;
    int made = 0;
    int lastMoves = session.movesCount;
    const int movesLeft = lastMoves;
    ASSERT_TRUE(driver.StepUntil([&] {
        std::vector<Chip*> fresh;
        for (Chip* chip : session.FindPowerups())
            if (std::none_of(seen.begin(), seen.end(), [chip](const host::Ref<Chip>& r) { return r.Get() == chip; }))
                fresh.push_back(chip);
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        // The bonus lowers the move counter in the frame in which it adds the power-up; a match
        // of the falls may make another in the same frame, so at most one counts per move.
        made += std::min(static_cast<int>(fresh.size()), lastMoves - session.movesCount);
        lastMoves = session.movesCount;
        const std::string& page = UIServer::main->currentPage;
        return page == "YouWin" || page == "LastYouWin" || page == "YouLose";
    }, 300));
    EXPECT_NE(UIServer::main->currentPage, "YouLose");
    EXPECT_EQ(movesLeft, 30);
    EXPECT_EQ(made, movesLeft);
}

// Boards of 7 x 7 to 12 x 12, with and without blockers.
INSTANTIATE_TEST_SUITE_P(ShippedBoards, WinBonusPlayTest, ::testing::Values(1, 5, 25, 28, 42));

}  // namespace
