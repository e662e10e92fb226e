#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/program_run.h"
#include "../support/temp_dir.h"
#include "core/level_file.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "tools/assets_dir.h"
#include "tools/sim_bot.h"
#include "tools/sim_play.h"
#include "tools/sim_report.h"

namespace {

namespace fs = std::filesystem;


struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built program's `sim`; HOME and XDG_DATA_HOME point into the test's folder, so a
// simulation that wrote to the player's usual place would show up there.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(7);
    }
    void TearDown() override { host::Scene::Clear(); }

    Outcome Sim(std::vector<std::string> args) {
        args.insert(args.begin(), "sim");
        const program_run::Output ran = program_run::Chipfall(tmp.path(), args);
        return Outcome{ran.status, ran.out, ran.err};
    }

    fs::path home() const { return tmp.path() / "home"; }

    TempDir tmp{"chipfall-sim-"};
};

// ---- Arguments ----

struct BadArguments {
    std::vector<std::string> args;
    std::string fragment;
};

class SimBadArguments : public SimTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(SimBadArguments, AreRefusedWithOneLineAndStatus2) {
    const Outcome o = Sim(GetParam().args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find(GetParam().fragment), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

#define SIM_ARGS(...) std::vector<std::string>{__VA_ARGS__}
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadArguments,
    ::testing::Values(
        BadArguments{SIM_ARGS("--plays", "1", "--bot", "greedy", "--seed", "1"), "--levels A-B is required"},
        BadArguments{SIM_ARGS("--levels", "1", "--bot", "greedy", "--seed", "1"), "--plays N is required"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--seed", "1"), "--bot random|greedy is required"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy"), "--seed S is required"},
        BadArguments{SIM_ARGS("--levels", "0", "--plays", "1", "--bot", "greedy", "--seed", "1"), "'0'"},
        BadArguments{SIM_ARGS("--levels", "3-", "--plays", "1", "--bot", "greedy", "--seed", "1"), "'3-'"},
        BadArguments{SIM_ARGS("--levels", "1-2-3", "--plays", "1", "--bot", "greedy", "--seed", "1"), "'1-2-3'"},
        BadArguments{SIM_ARGS("--levels", "7-3", "--plays", "1", "--bot", "greedy", "--seed", "1"),
                     "ends before it begins"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "0", "--bot", "greedy", "--seed", "1"), "--plays: '0'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "-2", "--bot", "greedy", "--seed", "1"), "--plays: '-2'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "smart", "--seed", "1"),
                     "'smart' is not one of random and greedy"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1x"), "--seed: '1x'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--jobs", "0"),
                     "--jobs: '0'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--limit", "0"),
                     "--limit: '0'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--fast"),
                     "unknown option '--fast'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "extra"),
                     "unexpected argument 'extra'"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed"), "--seed needs a value"}));
#undef SIM_ARGS

TEST_F(SimTest, AMissingLevelFileIsRefusedBeforeAnyPlay) {
    const fs::path assets = tmp.path() / "assets";
    fs::create_directories(assets / "levels");
    fs::copy_file(DefaultAssetsDir() / "levels" / "001.json", assets / "levels" / "001.json");
    const Outcome o =
        Sim({"--levels", "1-2", "--plays", "1", "--bot", "random", "--seed", "1", "--assets", assets.string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find("002.json"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("level 1 done"), std::string::npos) << o.err;
}

// ---- Runs ----

TEST_F(SimTest, TwoPlaysOfTheFirstLevelReportSaneFigures) {
    const Outcome o = Sim({"--levels", "1", "--plays", "2", "--bot", "greedy", "--seed", "3", "--json", "--data-dir",
                           (tmp.path() / "data").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["bot"], "greedy");
    EXPECT_EQ(report["seed"], 3);
    ASSERT_EQ(report["levels"].size(), 1u);
    const nlohmann::json& level = report["levels"][0];
    const LevelFileResult file = LoadLevelFile(DefaultAssetsDir() / "levels" / "001.json");
    ASSERT_TRUE(file.Ok());

    EXPECT_EQ(level["level"], 1);
    EXPECT_EQ(level["plays"], 2);
    EXPECT_EQ(level["capped"], 0);
    const int wins = level["wins"];
    EXPECT_GE(wins, 0);
    EXPECT_LE(wins, 2);
    EXPECT_DOUBLE_EQ(level["winRate"].get<double>(), wins / 2.0);
    const std::vector<int> stars = level["stars"];
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(stars[0] + stars[1] + stars[2] + stars[3], 2);
    EXPECT_GE(stars[0], 2 - wins);  // a lost play has no star
    EXPECT_GT(level["meanScore"].get<double>(), 0);
    EXPECT_GT(level["medianScore"].get<double>(), 0);
    // A moves level: the bot swaps at least once and never more often than the level allows.
    EXPECT_GE(level["meanMoves"].get<double>(), 1);
    EXPECT_LE(level["meanMoves"].get<double>(), file.profile->moveCount);
    EXPECT_GT(level["meanSeconds"].get<double>(), 0);
    EXPECT_LT(level["meanSeconds"].get<double>(), 600);

    EXPECT_NE(o.err.find("level 1 done"), std::string::npos) << o.err;
    // Settings live in memory: neither the given data dir nor the player's home gets a file.
    EXPECT_FALSE(fs::exists(tmp.path() / "data" / "settings.json"));
    EXPECT_TRUE(fs::is_empty(home())) << "the simulation wrote into the player's home";
}

TEST_F(SimTest, TheSameSeedGivesTheSameReportWithOneWorkerOrTwo) {
    const std::vector<std::string> args{"--levels", "1-2", "--plays", "2", "--bot", "random", "--seed", "11"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = args;
        a.insert(a.end(), extra.begin(), extra.end());
        return Sim(a);
    };
    const Outcome one = with({"--jobs", "1"});
    const Outcome two = with({"--jobs", "2"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(one.out, two.out);
    const Outcome json1 = with({"--jobs", "1", "--json"});
    const Outcome json2 = with({"--jobs", "2", "--json"});
    EXPECT_EQ(json1.out, json2.out);
    // And the seed reaches the plays: another seed plays other games.
    const Outcome other = Sim({"--levels", "1-2", "--plays", "2", "--bot", "random", "--seed", "12", "--json"});
    EXPECT_NE(json1.out, other.out);
}

// ---- Pieces ----

TEST(SimPlaySeedTest, EveryLevelAndPlayGetsItsOwnSeed) {
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t run : {0ull, 1ull})
        for (int level = 1; level <= 3; ++level)
            for (int play = 0; play < 3; ++play) seeds.push_back(SimPlaySeed(run, level, play));
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
    EXPECT_EQ(SimPlaySeed(5, 2, 1), SimPlaySeed(5, 2, 1));
}

TEST(SimStarsTest, EveryStarScoreStrictlyExceededEarnsItsStar) {
    LevelProfile p;
    p.firstStarScore = 100;
    p.secondStarScore = 200;
    p.thirdStarScore = 300;
    const std::vector<std::pair<int, int>> cases{{0, 0}, {100, 0}, {101, 1}, {200, 1}, {201, 2}, {300, 2}, {301, 3}};
    for (const auto& [score, stars] : cases) EXPECT_EQ(SimStars(p, score), stars) << "score " << score;
}

TEST(SimLevelReportTest, SummarisesThePlays) {
    std::vector<SimPlayResult> plays{
        {true, false, 400, 3, 10, 30.0},
        {false, true, 100, 0, 20, 600.0},
        {true, false, 250, 2, 14, 45.0},
        {false, false, 50, 0, 20, 40.0},
    };
    const SimLevelReport r = SimLevelReport::Of(4, plays);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.plays, 4);
    EXPECT_EQ(r.wins, 2);
    EXPECT_EQ(r.capped, 1);
    EXPECT_DOUBLE_EQ(r.winRate, 0.5);
    EXPECT_DOUBLE_EQ(r.meanScore, 200.0);
    EXPECT_DOUBLE_EQ(r.medianScore, 175.0);  // the middle two of 50, 100, 250, 400
    EXPECT_EQ(r.stars, (std::array<int, 4>{2, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(r.meanMoves, 16.0);
    EXPECT_DOUBLE_EQ(r.meanSeconds, 178.75);

    plays.pop_back();
    EXPECT_DOUBLE_EQ(SimLevelReport::Of(4, plays).medianScore, 250.0);  // odd count: the middle one
    EXPECT_EQ(SimLevelReport::Of(4, {}).plays, 0);
}

class SimBotTest : public ::testing::Test {
protected:
    void SetUp() override { host::Random::InitState(21); }

    static Move At(int x, int potencial) { return Move{x, 0, x + 1, 0, std::nullopt, potencial}; }
};

TEST_F(SimBotTest, NoMovesNoChoice) {
    EXPECT_FALSE(SimBot::Choose(SimBotKind::Random, {}));
    EXPECT_FALSE(SimBot::Choose(SimBotKind::Greedy, {}));
}

TEST_F(SimBotTest, GreedyPlaysOnlyTheHighestPotentialAndSpreadsOverTies) {
    const std::vector<Move> moves{At(0, 3), At(1, 7), At(2, 5), At(3, 7), At(4, 0)};
    std::vector<int> picked(5, 0);
    for (int i = 0; i < 200; ++i) picked[static_cast<std::size_t>(SimBot::Choose(SimBotKind::Greedy, moves)->fromX)]++;
    EXPECT_EQ(picked[0] + picked[2] + picked[4], 0);
    EXPECT_GT(picked[1], 0);
    EXPECT_GT(picked[3], 0);
}

TEST_F(SimBotTest, RandomPlaysEveryMoveSometimes) {
    const std::vector<Move> moves{At(0, 3), At(1, 7), At(2, 0)};
    std::vector<int> picked(3, 0);
    for (int i = 0; i < 300; ++i) picked[static_cast<std::size_t>(SimBot::Choose(SimBotKind::Random, moves)->fromX)]++;
    for (int n : picked) EXPECT_GT(n, 50);
}

}  // namespace
