#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_profile.h"
#include "host/animation_clips.h"
#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/sprite.h"
#include "tools/assets_dir.h"
#include "tools/run.h"
#include "tools/run_driver.h"
#include "tools/run_script.h"
#include "tools/window_game.h"

// `chipfall run` plays the window's scene: the same game as `chipfall play` from the same seed.
// The looks come from the assets folder, are read once and put back for every later game in
// the same process, whatever happened to them in between.

namespace {

namespace fs = std::filesystem;

const fs::path testData = CHIPFALL_TEST_DATA_DIR;
const fs::path scenarios = fs::path(CHIPFALL_TEST_DATA_DIR).parent_path() / "scenarios";

class RunLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::SettingsStore::UseMemory();
        std::string pattern = (fs::temp_directory_path() / "chipfall-looks-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        host::Scene::Clear();
        host::SettingsStore::UseMemory();
        LevelProfile::main = nullptr;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    struct Printed {
        int status = -1;
        std::string out, err;
    };

    static Printed Run(const RunOptions& options) {
        std::ostringstream out, err;
        Printed p;
        p.status = RunGame(options, out, err);
        p.out = out.str();
        p.err = err.str();
        return p;
    }

    static RunOptions TimedPlay() {
        RunOptions o;
        o.levelFile = testData / "levels" / "timed_random.json";
        o.seed = 5;
        o.script = scenarios / "timed_to_the_end.txt";
        return o;
    }

    // The dumps a run printed, one JSON object a line.
    static std::vector<nlohmann::json> Dumps(const std::string& out) {
        std::vector<nlohmann::json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }

    fs::path dir_;
};

TEST_F(RunLooksTest, LaterGamesInTheSameProcessPlayTheSameAsTheFirst) {
    const Printed first = Run(TimedPlay());
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_FALSE(first.out.empty());
    // Another game changes the clip and art registries (as tests and tools may do)...
    host::AnimationClips::Clear();
    host::AnimationClip instant;
    instant.name = "SimpleBump";
    host::AnimationClips::Add(instant);
    host::Sprite::ClearRegistry();
    // ...and the next run still plays with the looks of its assets folder.
    const Printed second = Run(TimedPlay());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_GT(host::AnimationClips::Find("SimpleBump")->length, 0.0f);
    EXPECT_NE(host::Sprite::Find("chip_red"), nullptr);
}

TEST_F(RunLooksTest, AnAssetsFolderWithoutArtIsRefusedWithStatus2) {
    const fs::path script = dir_ / "script.txt";
    std::ofstream(script) << "dump\n";
    RunOptions o;
    o.seed = 1;
    o.script = script;
    o.assets = dir_ / "assets";
    fs::create_directories(o.assets);
    const Printed p = Run(o);
    EXPECT_EQ(p.status, 2);
    EXPECT_TRUE(p.out.empty());
    EXPECT_NE(p.err.find((dir_ / "assets" / "art").string()), std::string::npos) << p.err;
    EXPECT_EQ(host::Scene::ObjectCount(), 0u);
}

// The result pages and the display speak from the folder's texts: a folder with the looks but
// without ui/strings.json is refused like one without art, before anything is built.
TEST_F(RunLooksTest, AnAssetsFolderWithoutTheInterfaceTextsIsRefusedWithStatus2) {
    const fs::path script = dir_ / "script.txt";
    std::ofstream(script) << "dump\n";
    RunOptions o;
    o.seed = 1;
    o.script = script;
    o.assets = dir_ / "assets";
    fs::create_directories(o.assets / "levels");
    for (const char* part : {"art", "clips", "sorting_layers.json"})
        fs::create_symlink(DefaultAssetsDir() / part, o.assets / part);
    const Printed p = Run(o);
    EXPECT_EQ(p.status, 2);
    EXPECT_TRUE(p.out.empty());
    EXPECT_NE(p.err.find((o.assets / "ui" / "strings.json").string()), std::string::npos) << p.err;
    EXPECT_EQ(host::Scene::ObjectCount(), 0u);
}

// The window's game, built as `chipfall play` builds it (no window needed for that) and fed
// the same script at the same step, prints what the headless run prints.
TEST_F(RunLooksTest, TheWindowsGamePlaysLikeTheHeadlessOne) {
    // An assets folder with the game's looks and a timed level as level 2, its number. The long play sets
    // off bombs, whose clips and lightnings decide when the board is quiet and which chips
    // fall in next.
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "levels");
    for (const char* part : {"art", "clips", "sorting_layers.json", "ui"})
        fs::create_symlink(DefaultAssetsDir() / part, assets / part);
    fs::copy_file(testData / "levels" / "timed_random.json", assets / "levels" / "002.json");
    const fs::path script = scenarios / "timed_to_the_end.txt";
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();

    RunOptions o;
    o.levelNumber = 2;
    o.assets = assets;
    o.seed = 5;
    o.script = script;
    const Printed headless = Run(o);
    ASSERT_EQ(headless.status, 0) << headless.err;

    host::Input::Reset();
    host::Screen::Reset();
    WindowGameOptions w;
    w.levelNumber = 2;
    w.assets = assets;
    w.seed = 5;
    std::string error;
    ASSERT_TRUE(StartWindowGame(w, false, error)) << error;
    std::ostringstream out, err;
    RunDriver driver(1.0 / 60.0, 600, script.string(), out, err);
    ASSERT_EQ(driver.Execute(ParseRunScript(text.str())), RunDriver::ok) << err.str();
    const std::vector<nlohmann::json> window = Dumps(out.str()), run = Dumps(headless.out);
    ASSERT_EQ(window.size(), run.size());
    ASSERT_FALSE(run.empty());
    // The play runs into the last ten seconds, so the display's warning is part of both.
    EXPECT_TRUE(std::ranges::any_of(run, [](const nlohmann::json& dump) {
        return std::ranges::find(dump["sounds"], "TimeWarrning") != dump["sounds"].end();
    })) << "the headless game keeps the display's sounds";
    for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(window[i], run[i]) << "dump " << i + 1;
}

}  // namespace
