/*
 * Tests the simulator at two levels. The first half runs the built program's `sim` command as a
 * child process and judges it by exit status, stdout, stderr and the files it leaves, or runs
 * plays in forked workers through SimPool and compares their results. The second half calls the
 * pieces directly: play seeds, stars, level summaries, Wilson intervals, shard merging, the
 * progress line and the bot's choice. The idea joining them is repeatability: a play is fixed by
 * its level, bot, seed and offer answer, so results must agree however the plays are scheduled,
 * split or drawn.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/program_run.h"
#include "../support/temp_dir.h"
#include "core/level_file.h"
#include "host/house_adverts.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "tools/assets_dir.h"
#include "tools/sim_bot.h"
#include "tools/sim_json.h"
#include "tools/sim_play.h"
#include "tools/sim_pool.h"
#include "tools/program_version.h"
#include "tools/sim_progress.h"
#include "tools/sim_report.h"
#include "tools/sim_shard.h"

namespace {

namespace fs = std::filesystem;


struct Outcome {
    // Starts at -1 so that an Outcome nobody filled in matches neither status the tests expect, 0
    // for a finished run and 2 for a refused one.
    int status = -1;
    std::string out;
    std::string err;
};

// The shipped level file of every play, read; a file that does not read fails the test.
template <class Play>
std::vector<std::shared_ptr<LevelProfile>> ShippedProfiles(const std::vector<Play>& plays) {
    // A template because the tests declare their own local Play types; it needs nothing from them
    // but a `level` member.
    std::vector<std::shared_ptr<LevelProfile>> profiles;
    for (const Play& p : plays) {
        LevelFileResult file = LoadLevelFile(DefaultAssetsDir() / "levels" / LevelFileName(p.level));
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and the loop goes on. The callers must check HasFailure() before playing, since the
        // profile pushed for a file that did not read cannot be relied on.
        EXPECT_TRUE(file.Ok()) << p.level;
        profiles.push_back(file.profile);
    }
    return profiles;
}

// Every figure of a play's result, as another play of the same level and seed gave it.
void ExpectSamePlay(const SimPlayResult& got, const SimPlayResult& want) {
    EXPECT_EQ(got.won, want.won);
    EXPECT_EQ(got.capped, want.capped);
    EXPECT_EQ(got.score, want.score);
    EXPECT_EQ(got.stars, want.stars);
    EXPECT_EQ(got.movesUsed, want.movesUsed);
    // Compared exactly, without a tolerance: the time a play took has to come out the same on
    // every run, so it may not depend on the machine's speed or load.
    EXPECT_EQ(got.seconds, want.seconds);
}

// Runs the built program's `sim`; HOME and XDG_DATA_HOME point into the test's folder, so a
// simulation that wrote to the player's usual place would show up there.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene, clock, settings store and random generator are global to the test process.
        // Resetting them here keeps one test's leftovers from reaching the next, which matters for
        // tests that build scenes or fork plays from this process; the child program starts with
        // its own.
        host::Scene::Clear();
        host::Clock::Reset();
        host::SettingsStore::UseMemory();
        host::Random::InitState(7);
    }
    void TearDown() override { host::Scene::Clear(); }

    Outcome Sim(std::vector<std::string> args) {
        // The subcommand goes in front, so callers pass just what follows `sim` on the command
        // line, `merge` included.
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
    // Looked for anywhere in stderr, so a case pins down the part of the message that names the
    // problem and leaves the rest of the wording free.
    std::string fragment;
};

class SimBadArguments : public SimTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(SimBadArguments, AreRefusedWithOneLineAndStatus2) {
    const Outcome o = Sim(GetParam().args);
    EXPECT_EQ(o.status, 2);
    // An empty stdout matters to scripts that pipe the report: a refused run must not leave them a
    // partial one. The single newline counted below also rules out a usage text after the message.
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find(GetParam().fragment), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

#define SIM_ARGS(...) std::vector<std::string>{__VA_ARGS__}
// The first four cases each drop one required option. Those after them are complete except for one
// bad value, a stray word or a clash, so the message can come from nothing else. The last three go
// through `merge`, which takes file names in place of the run options.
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
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed"), "--seed needs a value"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--json"),
                     "--json needs a value"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--png", "-"),
                     "--png: '-' is not a file"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--json", "a",
                              "--png", "a"),
                     "--json and --png name the same file a"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--shard", "0/4"),
                     "--shard: '0/4' is not K/N"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--shard", "2"),
                     "--shard: '2' is not K/N"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--shard", "5/4"),
                     "there is no shard 5 of 4"},
        BadArguments{SIM_ARGS("--levels", "1", "--plays", "1", "--bot", "greedy", "--seed", "1", "--json",
                              "/nonexistent-folder/report.json"),
                     "cannot write /nonexistent-folder/report.json"},
        BadArguments{SIM_ARGS("merge"), "give the shards' JSON files to merge"},
        BadArguments{SIM_ARGS("merge", "a.json", "--frobnicate"), "unknown option '--frobnicate'"},
        BadArguments{SIM_ARGS("merge", "/nonexistent-folder/shard.json"), "cannot read /nonexistent-folder/shard.json"}));
#undef SIM_ARGS

TEST_F(SimTest, AMissingLevelFileIsRefusedBeforeAnyPlay) {
    const fs::path assets = tmp.path() / "assets";
    fs::create_directories(assets / "levels");
    // Level 1 is there and level 2 is not, so a program that looked for level files as it reached
    // them would play level 1 first. The missing 002.json has to be found before that.
    fs::copy_file(DefaultAssetsDir() / "levels" / "001.json", assets / "levels" / "001.json");
    const Outcome o =
        Sim({"--levels", "1-2", "--plays", "1", "--bot", "random", "--seed", "1", "--assets", assets.string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find("002.json"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("level 1 done"), std::string::npos) << o.err;
}

// The game screen is built once, by the simulation itself, before any play: a fault in the data
// it is built from is told once, not by every worker. Faulty interface data stops the run with
// one line (the plays would run to the limit on a broken screen); a level file of the map that
// cannot be read, outside the levels played, is warned about once and the run goes on.
struct SpoiledData {
    const char* name;
    const char* file;  // in the data folder
    // The expected exit status, which also decides about stdout: a nonzero status must come with
    // an empty stdout and a zero status with a report.
    int status;
    const char* line;  // the one line on stderr
};

class SimSpoiledData : public SimTest, public ::testing::WithParamInterface<SpoiledData> {};

TEST_P(SimSpoiledData, IsToldOnceBeforeAnyPlay) {
    const SpoiledData& c = GetParam();
    const fs::path data = tmp.path() / "data";
    // The spoiling is done on a copy in the test's folder, because the original data folder is
    // shared with the other tests.
    fs::copy(DefaultAssetsDir(), data, fs::copy_options::recursive);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // broken file is complete before the program starts. The text is cut off after the colon and
    // cannot parse as JSON.
    std::ofstream(data / c.file, std::ios::trunc) << "{\"broken\":";
    // The child inherits the variable from this process. It is removed right after the run, or
    // later tests here would look for their data in a folder that is deleted with this fixture.
    ASSERT_EQ(setenv("CHIPFALL_DATA", data.c_str(), 1), 0);
    // Six plays on two workers: a fault reported per play, per level or per worker would show as
    // more than one line on stderr.
    const Outcome o = Sim({"--levels", "1-2", "--plays", "3", "--bot", "random", "--seed", "1", "--jobs", "2"});
    unsetenv("CHIPFALL_DATA");
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.out.empty(), c.status != 0) << o.out;
    EXPECT_TRUE(o.err.starts_with(c.line)) << o.err;
    EXPECT_NE(o.err.find(c.file), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

// The broken level 5 lies outside the levels 1-2 that are played, which is why that case expects
// status 0. Breaking a played level would be a different case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimSpoiledData,
    ::testing::Values(SpoiledData{"Interface", "ui/panels/FieldHud.json", 2,
                                  "chipfall sim: the game screen cannot be built: ui/panels/FieldHud.json"},
                      SpoiledData{"MapLevel", "levels/005.json", 0, "chipfall: warning: "}),
    [](const ::testing::TestParamInfo<SpoiledData>& p) { return std::string(p.param.name); });

// ---- Runs ----

TEST_F(SimTest, TwoPlaysOfTheFirstLevelReportSaneFigures) {
    // `--json -` sends the report to stdout, and the whole of stdout is then parsed as one JSON
    // document, so a text summary mixed into it would fail the test.
    const Outcome o = Sim({"--levels", "1", "--plays", "2", "--bot", "greedy", "--seed", "3", "--json", "-",
                           "--data-dir", (tmp.path() / "data").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json report = nlohmann::json::parse(o.out);
    EXPECT_EQ(report["program"], "chipfall sim");
    EXPECT_EQ(report["version"], std::string(ProgramVersion::Version()));
    EXPECT_EQ(report["commit"], std::string(ProgramVersion::Commit()));
    EXPECT_EQ(report["bot"], "greedy");
    EXPECT_EQ(report["seed"], 3);
    EXPECT_EQ(report["offer"], "decline");
    // A run that was not split leaves the key out altogether. The byte comparison of merged and
    // single reports further down relies on the same form.
    EXPECT_FALSE(report.contains("shard"));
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
    // stars[n] counts the plays that ended with n stars, so the four counts must add up to the two
    // plays. With one win, stars[0] must be at least 2 - 1 = 1.
    EXPECT_EQ(stars[0] + stars[1] + stars[2] + stars[3], 2);
    EXPECT_GE(stars[0], 2 - wins);  // a lost play has no star
    EXPECT_GT(level["meanScore"].get<double>(), 0);
    EXPECT_GT(level["medianScore"].get<double>(), 0);
    // A moves level: the bot swaps at least once and never more often than the level allows.
    EXPECT_GE(level["meanMoves"].get<double>(), 1);
    // The level's own move count is a valid ceiling because the offer is declined by default; a
    // bot that took the offer could make more moves.
    EXPECT_LE(level["meanMoves"].get<double>(), file.profile->moveCount);
    EXPECT_GT(level["meanSeconds"].get<double>(), 0);
    // 600 seconds is the default limit of a play, and no play was capped, so the mean has to stay
    // below it.
    EXPECT_LT(level["meanSeconds"].get<double>(), 600);
    const auto interval = WilsonInterval(wins, 2);
    EXPECT_DOUBLE_EQ(level["winRateLow"].get<double>(), interval[0]);
    EXPECT_DOUBLE_EQ(level["winRateHigh"].get<double>(), interval[1]);
    // Every play's own result, in play order, adds up to the figures.
    ASSERT_EQ(level["results"].size(), 2u);
    int wonPlays = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(level["results"][i]["play"], i);
        wonPlays += level["results"][i]["won"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(wonPlays, wins);

    // Not at a terminal: no progress line.
    EXPECT_EQ(o.err, "");
    // Settings live in memory: neither the given data dir nor the player's home gets a file.
    EXPECT_FALSE(fs::exists(tmp.path() / "data" / "settings.json"));
    // The child's HOME is this folder. The folder itself must exist, since is_empty throws on a
    // missing path, but the run may not have put anything in it.
    EXPECT_TRUE(fs::is_empty(home())) << "the simulation wrote into the player's home";
}

TEST_F(SimTest, TheSameSeedGivesTheSameReportForAnyNumberOfWorkers) {
    const std::vector<std::string> args{"--levels", "1-2", "--plays", "3", "--bot", "random", "--seed", "11"};
    // Adds options to the shared arguments, so the two runs differ in nothing but the worker count
    // and the file the JSON goes to.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = args;
        a.insert(a.end(), extra.begin(), extra.end());
        return Sim(a);
    };
    const fs::path one = tmp.path() / "one.json", three = tmp.path() / "three.json";
    const Outcome a = with({"--jobs", "1", "--json", one.string()});
    const Outcome b = with({"--jobs", "3", "--json", three.string()});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // With the JSON in a file, stdout holds the printed summary. Both forms must match although
    // three workers can finish the plays in another order than one.
    EXPECT_EQ(a.out, b.out);
    const std::string json = program_run::Slurp(one);
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json, program_run::Slurp(three));
    // And the seed reaches the plays: another seed plays other games.
    const Outcome other = Sim({"--levels", "1-2", "--plays", "3", "--bot", "random", "--seed", "12", "--json", "-"});
    EXPECT_NE(json, other.out);
}

// Four shards played side by side by GNU parallel, merged, give the single run's report to
// the byte, and the chart of the merge is drawn.
TEST_F(SimTest, FourShardsThroughGnuParallelMergeIntoTheSingleRunsReport) {
    const std::vector<std::string> run{"--levels", "1-2", "--plays", "3", "--bot", "random", "--seed", "5"};
    std::vector<std::string> single = run;
    single.insert(single.end(), {"--json", (tmp.path() / "single.json").string()});
    const Outcome whole = Sim(single);
    ASSERT_EQ(whole.status, 0) << whole.err;

    // The jobs write to relative file names, hence the `cd`. `--halt now,fail=1` makes one failing
    // shard stop the others and gives the command a nonzero status, so the check on std::system
    // notices it.
    std::string cmd = "cd " + program_run::Quote(tmp.path().string()) + " && HOME=" +
                      program_run::Quote(home().string()) + " parallel --will-cite --halt now,fail=1 -j 4 " +
                      program_run::Quote(CHIPFALL_BINARY) + " sim";
    for (const std::string& a : run) cmd += " " + program_run::Quote(a);
    // parallel puts 1 to 4 in place of `{}`. The quoted '>' passes through the outer shell as a
    // plain word, so it redirects the stdout of each job; the unquoted `2>` at the end applies to
    // parallel itself and keeps its messages for the failure text.
    cmd += " --shard {}/4 --json shard-{}.json '>' /dev/null ::: 1 2 3 4 2>parallel.err";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << program_run::Slurp(tmp.path() / "parallel.err");

    // Each shard has its share: six plays dealt round the four shards.
    std::vector<std::string> merge{"merge"};
    // Counts the results over all shards. Two levels of three plays make six, so a play dealt
    // twice or left out changes the sum even before the merge is tried.
    std::size_t dealt = 0;
    for (int k = 1; k <= 4; ++k) {
        const fs::path shard = tmp.path() / ("shard-" + std::to_string(k) + ".json");
        const nlohmann::json j = nlohmann::json::parse(program_run::Slurp(shard));
        EXPECT_EQ(j["shard"]["index"], k);
        EXPECT_EQ(j["shard"]["count"], 4);
        for (const auto& level : j["levels"]) dealt += level["results"].size();
        merge.push_back(shard.string());
    }
    EXPECT_EQ(dealt, 6u);
    // Given in any order.
    std::swap(merge[1], merge[4]);
    merge.insert(merge.end(), {"--json", (tmp.path() / "merged.json").string(), "--png",
                               (tmp.path() / "merged.png").string()});
    const Outcome m = Sim(merge);
    ASSERT_EQ(m.status, 0) << m.err;
    // Equality to the byte means the merged report keeps no trace of the split: no shard entry,
    // another order of plays or a rounded figure.
    EXPECT_EQ(program_run::Slurp(tmp.path() / "merged.json"), program_run::Slurp(tmp.path() / "single.json"));
    EXPECT_EQ(m.out, whole.out);
    EXPECT_TRUE(program_run::Slurp(tmp.path() / "merged.png").starts_with("\x89PNG"));
}

TEST_F(SimTest, MergeRefusesShardsOfAnotherRunWithOneLine) {
    const std::vector<std::string> run{"--levels", "1", "--plays", "2", "--bot", "random", "--seed", "5"};
    // Makes one half of a two-shard run with the given seed. Index 7 is the value after `--seed`
    // in `run`, so options put before it there would shift the index.
    auto shard = [&](const std::string& seed, int k, const std::string& name) {
        std::vector<std::string> a = run;
        a[7] = seed;
        a.insert(a.end(), {"--shard", std::to_string(k) + "/2", "--json", (tmp.path() / name).string()});
        return Sim(a);
    };
    ASSERT_EQ(shard("5", 1, "a.json").status, 0);
    // The other half, 2/2, but of a run with another seed. Together with a.json the shard numbers
    // are complete, so the seed is the one reason left to refuse the pair.
    ASSERT_EQ(shard("6", 2, "b.json").status, 0);
    // Valid JSON that even has a `levels` array, so it has to be refused for what it lacks and not
    // as a syntax error.
    std::ofstream(tmp.path() / "junk.json") << "{\"levels\": []}";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"a.json", "b.json"}, "are shards of different runs (seed 5 against 6)"},
        {{"a.json"}, "shard 2/2 is missing"},
        {{"a.json", "a.json"}, "are both shard 1/2"},
        {{"a.json", "junk.json"}, "junk.json: not a chipfall sim report"},
    };
    for (const auto& [files, fragment] : cases) {
        std::vector<std::string> args{"merge"};
        // The cases hold bare names, and the full paths are made here because the names must point
        // into this test's folder.
        for (const std::string& f : files) args.push_back((tmp.path() / f).string());
        const Outcome o = Sim(args);
        EXPECT_EQ(o.status, 2) << fragment;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_NE(o.err.find(fragment), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

// Every play of a simulation is forked from one game screen built before any of them, through a
// process of its level's own that ran the level's first frame: each must go as it goes on a
// screen built for it alone, whatever its level, seed, bot or answer to the out-of-moves offer,
// and whichever plays were forked before it.
TEST_F(SimTest, PlaysForkedFromOneScreenGoAsOnAScreenOfTheirOwn) {
    struct Play {
        int level;
        SimBotKind bot;
        std::uint64_t seed;
        SimOfferAnswer offer;
    };
    // Level 1 comes first and last with different bots and seeds. The plays between them belong to
    // other levels, so its group has to serve two plays that do not follow each other in the job
    // list.
    const std::vector<Play> plays{{1, SimBotKind::Greedy, 3, SimOfferAnswer::Decline},
                                  {10, SimBotKind::Random, 8, SimOfferAnswer::Watch},
                                  {7, SimBotKind::Greedy, 21, SimOfferAnswer::Watch},
                                  {1, SimBotKind::Random, 5, SimOfferAnswer::Decline}};
    AdvertSettings adverts;
    adverts.networks.b.mode = host::HouseAdMode::Ready;
    adverts.networks.videoSeconds = 1;
    constexpr double limit = 120;
    const std::vector<std::shared_ptr<LevelProfile>> profiles = ShippedProfiles(plays);
    // Leaves before any process is forked if a level file did not read; the failure is already
    // recorded.
    if (::testing::Test::HasFailure()) return;
    // Fresh: a screen of its own per play. Shared: every play forked from one screen. Prepared:
    // the plays of a level forked from a process of the level's own whose first frame ran and
    // whose cells were built once before any of them was seeded (level 1's serves two plays).
    // Unseen: a screen of its own where nothing draws, as the simulator plays.
    enum class Way { Fresh, Shared, Prepared, Unseen };
    // Whether each level's first frame and cells drew nothing, as its process tells.
    int told[2] = {-1, -1};
    // Level processes are forked, so a variable they set would be lost with them. The pipe is
    // inherited and carries one byte from each back to this process.
    ASSERT_EQ(pipe(told), 0);
    auto run = [&](Way way) {
        std::vector<SimPool::Job> jobs;
        std::vector<std::function<bool()>> levelFrames;
        std::map<int, std::size_t> groupOf;
        for (std::size_t i = 0; i < plays.size(); ++i) {
            const Play p = plays[i];
            const std::shared_ptr<LevelProfile> profile = profiles[i];
            // The first play of a level creates its group and later ones find it in the map. Four
            // plays on levels 1, 10, 7 and 1 make three groups.
            if (way == Way::Prepared && !groupOf.contains(p.level)) {
                groupOf[p.level] = levelFrames.size();
                levelFrames.push_back([profile, &told] {
                    const bool quiet = PrepareSimLevel(profile);
                    EXPECT_EQ(write(told[1], quiet ? "1" : "0", 1), 1);
                    // This answer tells the pool which half of the jobs to run: true serves them
                    // from the prepared level, false sends them back to the plain run on the
                    // shared screen. The results could match either way, which is why the answers
                    // are also checked through the pipe.
                    return quiet;
                });
            }
            jobs.push_back({"play " + std::to_string(i),
                            [=, &adverts] {
                                // Runs in the worker, so the setting ends with that process and
                                // cannot leak into the next way of playing.
                                host::Scene::SetUnseen(way == Way::Unseen);
                                return way == Way::Fresh || way == Way::Unseen
                                           ? PlaySimLevel(profile, p.bot, p.seed, limit, p.offer, adverts)
                                           : PlayOnSimScene(profile, p.bot, p.seed, limit, p.offer);
                            },
                            way == Way::Prepared ? groupOf[p.level] : SimPool::noGroup,
                            [=] { return PlayPreparedSimLevel(*profile, p.bot, p.seed, limit, p.offer); }});
        }
        // Workers may finish out of order, so each result is stored under its job's index, which
        // is also the index of its play.
        std::vector<SimPlayResult> results(plays.size());
        // A level's process tears its scene down before it ends, as the simulator's does in a
        // sanitizer build.
        EXPECT_EQ(SimPool::Run(
                      jobs, levelFrames, 2, [&](std::size_t i, const SimPlayResult& r) { results[i] = r; },
                      [] { ClearSimScene(); }),
                  "");
        return results;
    };
    const std::vector<SimPlayResult> fresh = run(Way::Fresh);
    const std::vector<SimPlayResult> unseen = run(Way::Unseen);
    // Built after the fresh and unseen runs, whose plays build their own screens, and before the
    // other two, whose workers are forked from this process and get the screen by that fork.
    const SimScene scene = BuildSimScene(adverts, 99);
    ASSERT_TRUE(scene.built) << scene.error;
    // Otherwise the simulation builds a screen for every play.
    EXPECT_FALSE(scene.drewChance) << "building the game screen drew a random number";
    const std::vector<SimPlayResult> forked = run(Way::Shared);
    const std::vector<SimPlayResult> prepared = run(Way::Prepared);
    // The screen must stay until both forked runs are over. It is taken down here so that nothing
    // of it remains for the later tests.
    ClearSimScene();
    // With the last write end closed, the read below ends even if a level process told nothing,
    // instead of waiting forever. The zeroed buffer is longer than the three bytes expected, so it
    // can be compared as a string.
    close(told[1]);
    char quiet[8] = {};
    EXPECT_EQ(read(told[0], quiet, sizeof quiet), 3);
    close(told[0]);
    // Otherwise every play runs its level's first frame and builds its cells itself.
    EXPECT_STREQ(quiet, "111") << "a level's first frame or its cells drew a random number";
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE("play " + std::to_string(i) + " of level " + std::to_string(plays[i].level));
        // Guards the comparison: if no play had made a move, all the ways would agree on empty
        // results and prove nothing.
        EXPECT_GT(fresh[i].movesUsed, 0);
        // The loop goes over pointers, so the address tells which way is being compared and picks
        // the text for the trace.
        for (const std::vector<SimPlayResult>* way : {&forked, &prepared, &unseen}) {
            const SimPlayResult& r = (*way)[i];
            SCOPED_TRACE(way == &forked     ? "on the shared screen"
                         : way == &prepared ? "on the level's prepared screen"
                                            : "where nothing draws");
            ExpectSamePlay(r, fresh[i]);
        }
    }
}

// Where nothing draws, a play leaves out its bubbles, crumbs, particles, trails, sounds, the
// debug panel's values and the work of the scenery around the board: it must go
// as the same play seen, on levels with every kind of target (score, jelly, blocks, colours,
// sugar drops), both limits (moves, time) and every blocker and cell (blocks of each strength,
// weeds, branches, stones and their portion, walls, teleports, generators, jelly layers,
// placed bombs).
TEST_F(SimTest, UnseenPlaysGoAsSeenOnesOnEveryKindOfTargetAndBlocker) {
    struct Play {
        int level;
        SimBotKind bot;
        std::uint64_t seed;
    };
    // Ten levels, each with its own bot and seed, chosen together for the kinds listed above.
    // Replacing a level can silently drop a target or a blocker from the test.
    const std::vector<Play> plays{{42, SimBotKind::Greedy, 2}, {37, SimBotKind::Random, 4},
                                  {32, SimBotKind::Greedy, 6}, {38, SimBotKind::Greedy, 9},
                                  {26, SimBotKind::Random, 1}, {33, SimBotKind::Greedy, 5},
                                  {23, SimBotKind::Greedy, 3}, {16, SimBotKind::Random, 7},
                                  {18, SimBotKind::Greedy, 8}, {10, SimBotKind::Greedy, 2}};
    const AdvertSettings adverts;
    constexpr double limit = 120;
    const std::vector<std::shared_ptr<LevelProfile>> profiles = ShippedProfiles(plays);
    if (::testing::Test::HasFailure()) return;
    auto run = [&](bool unseen) {
        std::vector<SimPool::Job> jobs;
        for (std::size_t i = 0; i < plays.size(); ++i) {
            const Play p = plays[i];
            const std::shared_ptr<LevelProfile> profile = profiles[i];
            // A job with just a name and a function has no group: it is forked from this process
            // and builds its own screen, so seen and unseen plays differ in the SetUnseen flag
            // alone.
            jobs.push_back({"play " + std::to_string(i), [=, &adverts] {
                                host::Scene::SetUnseen(unseen);
                                return PlaySimLevel(profile, p.bot, p.seed, limit, SimOfferAnswer::Decline, adverts);
                            }});
        }
        std::vector<SimPlayResult> results(plays.size());
        EXPECT_EQ(SimPool::Run(jobs, 2, [&](std::size_t i, const SimPlayResult& r) { results[i] = r; }), "");
        return results;
    };
    const std::vector<SimPlayResult> seen = run(false);
    const std::vector<SimPlayResult> unseen = run(true);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(plays[i].level));
        // A play that made no move would pass the comparison without having met any blocker, so
        // the seen play must have moved.
        EXPECT_GT(seen[i].movesUsed, 0);
        ExpectSamePlay(unseen[i], seen[i]);
    }
}

// ---- Pieces ----

TEST(SimPlaySeedTest, EveryLevelAndPlayGetsItsOwnSeed) {
    // Two runs of three levels with three plays give 18 seeds. Levels and plays are neighbouring
    // small numbers on purpose: a seed made by plain addition would repeat, as level 1 play 1 and
    // level 2 play 0 would.
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t run : {0ull, 1ull})
        for (int level = 1; level <= 3; ++level)
            for (int play = 0; play < 3; ++play) seeds.push_back(SimPlaySeed(run, level, play));
    // adjacent_find sees only equal neighbours, so the list must be sorted first for it to find
    // every duplicate.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
    EXPECT_EQ(SimPlaySeed(5, 2, 1), SimPlaySeed(5, 2, 1));
}

TEST(SimStarsTest, EveryStarScoreStrictlyExceededEarnsItsStar) {
    LevelProfile p;
    p.firstStarScore = 100;
    p.secondStarScore = 200;
    p.thirdStarScore = 300;
    // The cases sit on both sides of each threshold. A score of exactly 100 earns nothing and 101
    // earns the first star; likewise 300 still gives two stars and 301 gives three.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {100, 0}, {101, 1}, {200, 1}, {201, 2}, {300, 2}, {301, 3}};
    for (const auto& [score, stars] : cases) EXPECT_EQ(SimStars(p, score), stars) << "score " << score;
}

TEST(SimLevelReportTest, SummarisesThePlays) {
    // The fields are won, capped, score, stars, moves and seconds, and the scores are out of order
    // so that the median needs sorting. The mean score is 800 / 4 = 200, the mean moves 64 / 4 =
    // 16 and the mean time 715 / 4 = 178.75, with the capped play's 600 seconds counted in.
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

    // Drops the play that scored 50 and leaves 400, 100 and 250, whose middle value is 250.
    plays.pop_back();
    EXPECT_DOUBLE_EQ(SimLevelReport::Of(4, plays).medianScore, 250.0);  // odd count: the middle one
    // A level without plays must give a report as well, although its means have no count to divide
    // by.
    EXPECT_EQ(SimLevelReport::Of(4, {}).plays, 0);
}

TEST(WilsonIntervalTest, MatchesTheTextbookFigures) {
    struct Case {
        int hits, n;
        double low, high;
    };
    // Figures from the Wilson score formula at z = 1.96, to four places.
    for (const Case& c : std::vector<Case>{{0, 10, 0.0, 0.2775},
                                           {10, 10, 0.7225, 1.0},
                                           {5, 10, 0.2366, 0.7634},
                                           {1, 20, 0.0089, 0.2361},
                                           {81, 263, 0.2553, 0.3662},
                                           {1, 1, 0.2065, 1.0}}) {
        const auto [low, high] = WilsonInterval(c.hits, c.n);
        // The tolerance is half a unit of the fourth decimal place, as far as the listed figures
        // can be off by rounding.
        EXPECT_NEAR(low, c.low, 5e-5) << c.hits << " of " << c.n;
        EXPECT_NEAR(high, c.high, 5e-5) << c.hits << " of " << c.n;
    }
    // No plays tell nothing about the win rate, so the interval is the whole range from 0 to 1 and
    // not the result of a division by zero.
    EXPECT_EQ(WilsonInterval(0, 0), (std::array<double, 2>{0.0, 1.0}));
}

// Shards of one synthetic run of levels 2-3 with 3 plays each, cut in `count` pieces.
class SimMergeTest : public ::testing::Test {
protected:
    SimMergeTest() {
        // Bot and limit keep their defaults, greedy and 600 s, and the refusal messages below
        // spell those out. Changing a default changes the expected texts.
        info.firstLevel = 2;
        info.lastLevel = 3;
        info.plays = 3;
        info.seed = 9;
        info.version = "1.0";
        info.commit = "abc";
    }

    std::vector<SimShardFile> Shards(int count) const {
        std::vector<SimShardFile> shards;
        // Shard numbers start at 1, and so do the names: s1 is shard 1. The refusal cases index
        // the vector from 0, so s[1] there is the file named s2.
        for (int k = 1; k <= count; ++k) {
            SimShardFile f{"s" + std::to_string(k), {info, SimShard{k, count}, {}}};
            for (int level = 2; level <= 3; ++level)
                for (int play = 0; play < 3; ++play)
                    if (f.run.shard.Has(SimPlayIndex(info, level, play)))
                        f.run.plays.push_back({level, play, {play % 2 == 0, false, 100 * level + play, 1, 5, 10.5}});
            shards.push_back(f);
        }
        return shards;
    }

    SimRunInfo info;
};

TEST_F(SimMergeTest, TheShardsMakeTheWholeRunInPlayOrder) {
    std::vector<SimShardFile> shards = Shards(4);
    // Handed over last shard first, so the order checked below must come from the merge and not
    // from the input.
    std::reverse(shards.begin(), shards.end());
    SimRun whole;
    std::string error;
    ASSERT_TRUE(MergeSimShards(shards, whole, error)) << error;
    EXPECT_EQ(whole.info, info);
    EXPECT_TRUE(whole.shard.Whole());
    ASSERT_EQ(whole.plays.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Place i holds level 2 + i / 3 and play i % 3; place 4, for example, is play 1 of level
        // 3.
        EXPECT_EQ(whole.plays[i].level, 2 + static_cast<int>(i / 3));
        EXPECT_EQ(whole.plays[i].play, static_cast<int>(i % 3));
    }
    // A shard's report reads back as it was written.
    SimRun back;
    ASSERT_TRUE(ReadSimRunJson(SimRunJson(shards[0].run).dump(), back, error)) << error;
    EXPECT_EQ(back.info, info);
    EXPECT_EQ(back.shard, shards[0].run.shard);
    ASSERT_EQ(back.plays.size(), shards[0].run.plays.size());
    EXPECT_EQ(back.plays[0].result.score, shards[0].run.plays[0].result.score);
    // 10.5 has an exact binary form, so the trip through JSON text has no rounding to excuse a
    // difference.
    EXPECT_DOUBLE_EQ(back.plays[0].result.seconds, 10.5);
}

TEST_F(SimMergeTest, RefusesWhatIsNotOneWholeRun) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise valid set of three shards, so that the refusal has a
        // single cause.
        std::function<void(std::vector<SimShardFile>&)> spoil;
        const char* fragment;
    };
    // The first six cases change the run's description, and the message gives the first shard's
    // value before the differing one. The next three break the set of shards, by count, a repeated
    // shard or an absent one. The last three leave the set complete and misplace single plays: one
    // that belongs to another shard, one outside levels 2-3, and one that no file holds.
    const std::vector<Case> cases{
        {"levels", [](auto& s) { s[1].run.info.lastLevel = 4; }, "s1 and s2 are shards of different runs (levels 2-3 against 2-4)"},
        {"plays", [](auto& s) { s[1].run.info.plays = 4; }, "(3 plays per level against 4)"},
        {"bot", [](auto& s) { s[1].run.info.bot = SimBotKind::Random; }, "(bot greedy against random)"},
        {"seed", [](auto& s) { s[2].run.info.seed = 8; }, "s1 and s3 are shards of different runs (seed 9 against 8)"},
        {"limit", [](auto& s) { s[1].run.info.limit = 60; }, "(limit 600 s against 60 s)"},
        {"version", [](auto& s) { s[1].run.info.commit = "def"; }, "(version 1.0 (commit abc) against 1.0 (commit def))"},
        {"count", [](auto& s) { s[1].run.shard.count = 4; }, "(3 shards against 4)"},
        {"twice", [](auto& s) { s[1] = s[0]; }, "s1 and s1 are both shard 1/3"},
        {"missing", [](auto& s) { s.pop_back(); }, "shard 3/3 is missing"},
        {"foreign", [](auto& s) { s[0].run.plays.push_back(s[1].run.plays[0]); }, "s1: play 1 of level 2 is not shard 1/3's"},
        {"outside", [](auto& s) { s[0].run.plays[0].level = 7; }, "s1: play 0 of level 7 is not part of the run"},
        {"lost play", [](auto& s) { s[2].run.plays.pop_back(); }, "s3: play 2 of level 3 is missing"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since spoil changes the shards in place and one case's damage
        // would otherwise show up in the next.
        std::vector<SimShardFile> shards = Shards(3);
        c.spoil(shards);
        SimRun whole;
        std::string error;
        EXPECT_FALSE(MergeSimShards(shards, whole, error)) << c.what;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SimProgressTest, RedrawsOneLineAtATerminalAndNothingElsewhere) {
    std::ostringstream terminal, log;
    // The flag says whether the stream is a terminal and the number is the total of plays. The
    // second object gets the same calls as the first, so a difference in output comes from the
    // flag.
    SimProgress on(terminal, true, 3), off(log, false, 3);
    for (int i = 0; i < 3; ++i) {
        on.Played();
        off.Played();
    }
    on.Finish();
    off.Finish();
    EXPECT_EQ(log.str(), "");
    const std::string shown = terminal.str();
    // The carriage return goes back to the start of the line and the escape sequence erases to its
    // end, so a shorter text leaves no tail of a longer one.
    EXPECT_TRUE(shown.starts_with("\r\x1b[Kchipfall sim: 1 of 3 plays")) << shown;
    EXPECT_NE(shown.find("\r\x1b[Kchipfall sim: 3 of 3 plays (100%)"), std::string::npos) << shown;
    // The one newline comes at the end, from finishing. One per play would scroll the terminal
    // instead of redrawing the line.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
    EXPECT_TRUE(shown.ends_with("\n"));
}

class SimBotTest : public ::testing::Test {
protected:
    // The bot draws from the global generator, so a fixed seed makes the counts in these tests the
    // same on every run.
    void SetUp() override { host::Random::InitState(21); }

    // The start column x identifies a move: the tests give each move its own x and read fromX back
    // from the choice to see which was taken.
    static Move At(int x, int potencial) { return Move{x, 0, x + 1, 0, std::nullopt, potencial}; }
};

TEST_F(SimBotTest, NoMovesNoChoice) {
    // With nothing to choose from the result is empty, so a caller has to test it before use. The
    // tests below skip that because their lists are not empty.
    EXPECT_FALSE(SimBot::Choose(SimBotKind::Random, {}));
    EXPECT_FALSE(SimBot::Choose(SimBotKind::Greedy, {}));
}

TEST_F(SimBotTest, GreedyPlaysOnlyTheHighestPotentialAndSpreadsOverTies) {
    const std::vector<Move> moves{At(0, 3), At(1, 7), At(2, 5), At(3, 7), At(4, 0)};
    std::vector<int> picked(5, 0);
    for (int i = 0; i < 200; ++i) picked[static_cast<std::size_t>(SimBot::Choose(SimBotKind::Greedy, moves)->fromX)]++;
    // The counts cannot be negative, so a sum of zero shows that none of the three lower moves was
    // ever picked. The two moves tied at 7 must both turn up in the 200 draws.
    EXPECT_EQ(picked[0] + picked[2] + picked[4], 0);
    EXPECT_GT(picked[1], 0);
    EXPECT_GT(picked[3], 0);
}

TEST_F(SimBotTest, RandomPlaysEveryMoveSometimes) {
    const std::vector<Move> moves{At(0, 3), At(1, 7), At(2, 0)};
    std::vector<int> picked(3, 0);
    for (int i = 0; i < 300; ++i) picked[static_cast<std::size_t>(SimBot::Choose(SimBotKind::Random, moves)->fromX)]++;
    // An even choice gives about 100 of the 300 draws to each move. The bound of 50 leaves room
    // for chance but fails if the move with potential 0 is passed over or one move is strongly
    // preferred.
    for (int n : picked) EXPECT_GT(n, 50);
}

}  // namespace
