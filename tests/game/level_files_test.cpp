#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "board/field_assistant.h"
#include "core/level_directory.h"
#include "core/level_profile.h"
#include "debug/debug_panel.h"
#include "game/game_scene.h"
#include "ui/c_panel.h"
#include "ui/star_level_button.h"
#include "game/level_files.h"
#include "host/audio.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "ui/ui_server.h"

namespace {

namespace fs = std::filesystem;

const fs::path testLevels = fs::path(CHIPFALL_TEST_DATA_DIR) / "levels";

class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(11);
        host::Input::Reset();
        host::Screen::Reset();
        host::AudioDevice::Install(nullptr);
        DebugPanel::Reset();
        LevelDirectory::Clear();
        LevelProfile::main = nullptr;
    }
    void TearDown() override {
        host::Scene::Clear();
        LevelDirectory::Clear();
        LevelProfile::main = nullptr;
    }

    // Puts a test level (whose file says it is level 1) into the folder's levels under `name`.
    void Put(const std::string& from, const std::string& name) {
        fs::create_directories(assets.path() / "levels");
        fs::copy_file(testLevels / from, assets.path() / "levels" / name);
    }

    TempDir assets{"chipfall-levels-"};
};

TEST_F(LevelFilesTest, TheNumbersAreThoseOfTheLevelFileNames) {
    Put("end_score_third_star.json", "001.json");
    Put("end_score_third_star.json", "012.json");
    for (const char* other : {"1.json", "000.json", "013.txt", "notes.json", "014.json.bak"})
        Put("end_score_third_star.json", other);
    fs::create_directories(assets.path() / "levels" / "020.json");  // a folder, not a file
    InstallLevelFiles(assets.path());
    EXPECT_EQ(LevelDirectory::Levels(), (std::vector<int>{1, 12}));
}

TEST_F(LevelFilesTest, AGameWithoutLevelFilesHasNoLevels) {
    InstallLevelFiles(assets.path() / "missing");
    EXPECT_TRUE(LevelDirectory::Levels().empty());
    EXPECT_FALSE(LevelDirectory::Open(1));
}

TEST_F(LevelFilesTest, OpeningLoadsTheFileAndMakesItCurrentWithItsNumber) {
    Put("end_score_third_star.json", "001.json");
    InstallLevelFiles(assets.path());
    ASSERT_TRUE(LevelDirectory::Open(1));
    ASSERT_NE(LevelProfile::main, nullptr);
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(LevelProfile::main->width, 7);
}

// The file is read when the level is opened, not when the numbers are: a fault found then
// opens nothing and leaves the current level as it was.
TEST_F(LevelFilesTest, AFileThatCannotBeLoadedOpensNothing) {
    Put("end_score_third_star.json", "001.json");
    Put("end_score_third_star.json", "002.json");  // says it is level 1: refused
    Put("end_score_third_star.json", "003.json");
    InstallLevelFiles(assets.path());
    fs::remove(assets.path() / "levels" / "003.json");
    const auto current = std::make_shared<LevelProfile>();
    LevelProfile::main = current;
    EXPECT_FALSE(LevelDirectory::Open(2));
    EXPECT_FALSE(LevelDirectory::Open(3));
    EXPECT_FALSE(LevelDirectory::Open(4));
    EXPECT_EQ(LevelProfile::main, current);
}

// In the assembled game an opened level goes through its popup, as its map button opens it, and
// the session's next level and restart go the same way.
TEST_F(LevelFilesTest, TheGameOpensLevelsThroughTheirPopupAndMovesOn) {
    BuildGameScene();
    host::FrameDriver driver(1.0 / 60.0);
    const auto settle = [&] { driver.StepUntil([] { return CPanel::uiAnimation == 0; }, 5); };
    driver.Step();
    settle();
    ASSERT_TRUE(LevelDirectory::Has(1) && LevelDirectory::Has(2));
    EXPECT_EQ(LevelDirectory::Levels().front(), 1);

    ASSERT_TRUE(LevelDirectory::Open(1));
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(UIServer::main->currentPage, "LevelSelectPopup");
    settle();
    StarLevelButton::StartLevel();
    EXPECT_EQ(UIServer::main->currentPage, "Field");
    EXPECT_NE(FieldAssistant::main->slotFolder.Get(), nullptr);
    EXPECT_TRUE(SessionAssistant::main->isPlaying);
    settle();

    SessionAssistant::main->PlayNextLevel();
    EXPECT_EQ(LevelProfile::main->level, 2);
    EXPECT_EQ(UIServer::main->currentPage, "LevelSelectPopup");

    // The restart glides the camera away first, then opens level 2's popup again.
    settle();
    StarLevelButton::StartLevel();
    settle();
    const auto before = LevelProfile::main;
    SessionAssistant::main->RestartLevel();
    ASSERT_TRUE(driver.StepUntil([&] { return LevelProfile::main != before; }, 5));
    EXPECT_EQ(LevelProfile::main->level, 2);
    EXPECT_EQ(FieldAssistant::main->slotFolder.Get(), nullptr);
    EXPECT_EQ(UIServer::main->currentPage, "LevelSelectPopup");
}

}  // namespace
