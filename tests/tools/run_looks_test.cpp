#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/animation_clips.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "host/sprite.h"
#include "tools/run.h"

// `chipfall run` plays the window's scene: the looks come from the assets folder, are read once
// and put back for every later game in the same process, whatever happened to them in between.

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

}  // namespace
