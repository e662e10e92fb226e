/*
 * Checks `chipfall run` from the outside: exit status, the JSON dumps on standard output and the
 * messages on the error stream. Most tests write a small script into a temporary folder, start the
 * built program on it and compare the parsed dumps; a few call the same run in process, where
 * awkward files are easier to set up or the two ways are compared. Status 0 means the script was
 * played, 2 that the input was refused and 3 that a wait ran out of time. Runs that share a data
 * folder share their settings, and the tests use this to check what is kept between them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/game_run.h"
#include "../support/program_run.h"
#include "../support/temp_dir.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "tools/run.h"

namespace {

namespace fs = std::filesystem;

using game_run::scenarios;
using game_run::testData;

// What a run printed: the program's, like the in-process run's.
using Outcome = game_run::Printed;

using program_run::Slurp;

class RunTest : public ::testing::Test {
protected:
    // In-process runs use the scene and settings of the test process itself, so both are reset
    // before and after each test; otherwise one test's leftovers could reach the next.
    void SetUp() override {
        host::Scene::Clear();
        host::SettingsStore::UseMemory();
    }
    void TearDown() override {
        host::Scene::Clear();
        host::SettingsStore::UseMemory();
    }

    // Returns the path of a new file per call, so a test can hold several scripts at once. The
    // temporary stream is closed at the end of its statement, which means the text is on disk
    // before the path is handed out.
    fs::path Script(const std::string& text) {
        const fs::path p = tmp.path() / ("script" + std::to_string(++scripts_) + ".txt");
        std::ofstream(p) << text;
        return p;
    }

    // Runs the built program with `args`; HOME and XDG_DATA_HOME point into the test's folder,
    // so a run that wrote to the player's usual place would show up there.
    Outcome Chipfall(const std::vector<std::string>& args) {
        const program_run::Output ran = program_run::Chipfall(tmp.path(), args);
        Outcome o;
        o.status = ran.status;
        o.out = ran.out;
        o.err = ran.err;
        std::istringstream lines(o.out);
        // Each line of output has to be one complete JSON value: parse throws on anything else, a
        // blank line included, and the test fails there. A run that prints nothing gives no dumps.
        for (std::string line; std::getline(lines, line);) o.dumps.push_back(nlohmann::json::parse(line));
        return o;
    }

    TempDir tmp{"chipfall-run-"};

private:
    // Raised before use, so the first file is script1.txt.
    int scripts_ = 0;
};

// The arguments that follow `run`, and a piece of the message they must cause. The word SCRIPT
// stands for the path of a valid script.
struct BadArguments {
    std::vector<std::string> args;
    std::string fragment;
};

// RunTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunBadArguments : public RunTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(RunBadArguments, AreRefusedWithOneLineAndStatus2) {
    const BadArguments c = GetParam();
    std::vector<std::string> args{"run"};
    // The table below is built before a test's folder exists, so the path can be filled in only
    // here. The script itself is valid, which leaves the argument under test as the reason for the
    // refusal.
    for (const std::string& a : c.args) args.push_back(a == "SCRIPT" ? Script("dump\n").string() : a);
    const Outcome o = Chipfall(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty());
    EXPECT_NE(o.err.find(c.fragment), std::string::npos) << o.err;
    // Exactly one newline means a single message that is also properly ended.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

// /dev/zero never reaches an end, so a reader that looked for one would not return; it has to be
// turned down by its file type. The first two replay rows name a file that need not exist, since
// the clash of options is what must be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunBadArguments,
    ::testing::Values(BadArguments{{"--script", "SCRIPT"}, "--seed S is required"},
                      BadArguments{{"--seed", "1"}, "--script FILE is required"},
                      BadArguments{{"--seed", "x1", "--script", "SCRIPT"}, "'x1'"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--fast"}, "unknown option '--fast'"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--level-number", "1", "--level", "a.json"},
                                   "one of --level and --level-number"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--level-number", "0"}, "'0'"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--step", "0"}, "--step"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--limit"}, "--limit needs a value"},
                      BadArguments{{"--seed", "1", "--script", "/no/such/script.txt"}, "cannot read the script"},
                      BadArguments{{"--seed", "1", "--script", "/tmp"}, "is a folder"},
                      BadArguments{{"--seed", "1", "--script", "/dev/zero"}, "not a regular file"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--level", "/dev/zero"}, "not a regular file"},
                      BadArguments{{"--seed", "1", "--script", "SCRIPT", "--level", "/no/such/level.json"},
                                   "level.json"},
                      BadArguments{{"--replay", "a.replay", "--seed", "1"},
                                   "--replay FILE plays the recorded level, seed and input"},
                      BadArguments{{"--replay", "a.replay", "--level-number", "2"}, "give it no --level"},
                      BadArguments{{"--replay", "/no/such/play.replay"}, "cannot read the replay /no/such/play.replay"}));

// Files no program should wait on or choke on: each gives one clear line and status 2, or is
// left alone while the game plays on.
TEST_F(RunTest, PipesAndHostileFilesNeverHangOrAbort) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. The type therefore has to be checked before such an open, or this test would hang
    // instead of failing.
    const fs::path fifo = tmp.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    RunOptions options;
    options.seed = 1;
    options.assets = CHIPFALL_SOURCE_DATA_DIR;
    options.script = fifo;
    Outcome o = game_run::Run(options);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("not a regular file"), std::string::npos) << o.err;

    // Control bytes of a script line are shown escaped.
    options.script = Script("dump\npress \x1b[2Jgone\x07\n");
    o = game_run::Run(options);
    EXPECT_EQ(o.status, 2);
    // The raw escape byte must be absent, as it could drive the terminal showing the message. The
    // next check doubles its backslashes because it looks for the four visible characters of \x1b,
    // not for the byte.
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("\\x1b[2Jgone\\x07"), std::string::npos) << o.err;

    // A number out of range in a level: one line naming the file and the field.
    const fs::path level = tmp.path() / "huge.json";
    // 1e400 is well-formed JSON, but the largest double is about 1.8e308, so the failure comes
    // from the value and not from the syntax.
    std::ofstream(level) << R"({"width": 4, "height": 3, "moveCount": 1e400})";
    options.script = Script("dump\n");
    options.levelFile = level;
    o = game_run::Run(options);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("field moveCount"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;

    // A settings file that is a pipe is left alone: the run plays with defaults in memory.
    options.levelFile.reset();
    // The options object is reused: the one-line dump script is still set, and only the level has
    // been taken out again.
    options.dataDir = tmp.path() / "data";
    fs::create_directories(*options.dataDir);
    ASSERT_EQ(mkfifo((*options.dataDir / "settings.json").c_str(), 0644), 0);
    o = game_run::Run(options);
    EXPECT_EQ(o.status, 0) << o.err;
    // Still being a pipe shows that the run did not put a regular file in its place, as saving by
    // renaming a new file over the old one would.
    EXPECT_EQ(fs::status(*options.dataDir / "settings.json").type(), fs::file_type::fifo);
}

TEST_F(RunTest, ABadScriptLineIsReportedByNumberBeforeAnythingRuns) {
    const Outcome o = Chipfall({"run", "--seed", "1", "--script", Script("dump\n\nwait frames 2\nwiggle 3\n").string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.out.empty()) << "nothing runs when a line is bad";
    EXPECT_NE(o.err.find("line 4: unknown command 'wiggle'"), std::string::npos) << o.err;
}

// A press of a button the page does not show, or a level the map does not have, is a fault of
// the script; a locked level simply does not open.
TEST_F(RunTest, PressAndLevelNameWhatThePageShows) {
    struct Case {
        const char* line;
        int status;
        const char* message;
    };
    const Case cases[] = {{"press Nowhere", 2, "line 2: press Nowhere: no button 'Nowhere' on the page \"MainMenu\""},
                          {"level 999", 2, "line 2: level 999: the map has no level 999"},
                          {"level 3", 0, "line 2: level 3: level 3 is locked; it does not open"}};
    for (const Case& c : cases) {
        const Outcome o = Chipfall({"run", "--seed", "1", "--script", Script(std::string("dump\n") + c.line + "\ndump\n").string()});
        EXPECT_EQ(o.status, c.status) << c.line;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // A locked level leaves a message but the script carries on. The second dump is on
        // LevelList although the run began on MainMenu: `level` went to the map even though the
        // level did not open.
        if (c.status == 0) {
            ASSERT_EQ(o.dumps.size(), 2u);
            EXPECT_EQ(o.dumps[1]["page"], "LevelList");
        }
    }
}

TEST_F(RunTest, AWaitGivesUpAtTheLimitWithStatus3) {
    const Outcome o = Chipfall({"run", "--seed", "1", "--limit", "2", "--script",
                                Script("dump\nwait page Nowhere\ndump\n").string()});
    EXPECT_EQ(o.status, 3);
    // Asserted rather than expected, because dumps[0] is read below and would not exist in an
    // empty list.
    ASSERT_EQ(o.dumps.size(), 1u) << "the dump before the wait is printed, the one after is not";
    EXPECT_NE(o.err.find("line 2: wait page Nowhere: gave up after 2 simulated seconds"), std::string::npos) << o.err;
    // 2 s at 60 frames a second, after the first frame and the dump's.
    EXPECT_EQ(o.dumps[0]["frame"], 1);
}

TEST_F(RunTest, WaitsStepExactlyWhatTheyAskFor) {
    const Outcome o = Chipfall({"run", "--seed", "1", "--script",
                                Script("dump\nwait frames 10\ndump\nwait seconds 1\ndump\nwait frames 0\ndump\n").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.dumps.size(), 4u);
    // One frame has passed before the first dump. Then 10 frames give 11, one second at 60 frames
    // a second gives 71, and waiting 0 frames leaves 71. The dumps between the waits add no frames
    // of their own.
    EXPECT_EQ(o.dumps[0]["frame"], 1);
    EXPECT_EQ(o.dumps[1]["frame"], 11);
    EXPECT_EQ(o.dumps[2]["frame"], 71);
    EXPECT_EQ(o.dumps[3]["frame"], 71);
    EXPECT_EQ(o.dumps[0]["page"], "MainMenu");
    // Outside a level the board is null, which differs from a board with an empty list of cells.
    EXPECT_TRUE(o.dumps[0]["board"].is_null());
}

TEST_F(RunTest, AuthoredMatchesAreResolvedScoredAndRefilled) {
    const Outcome o = Chipfall({"run", "--level", (testData / "levels" / "authored_matches.json").string(), "--seed",
                                "7", "--script", (scenarios / "authored_matches.txt").string(), "--data-dir",
                                (tmp.path() / "data").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    ASSERT_EQ(o.dumps.size(), 1u);
    const nlohmann::json& d = o.dumps[0];
    EXPECT_EQ(d["page"], "Field");
    const nlohmann::json& s = d["session"];
    // The total is 109; it is written as a sum to keep the separate amounts visible.
    EXPECT_EQ(s["score"], 9 + 20 + 40 + 40);
    // These three counters at zero show that the dump was taken with no animation, matching or
    // fall still pending.
    EXPECT_EQ(s["animate"], 0);
    EXPECT_EQ(s["matching"], 0);
    EXPECT_EQ(s["gravity"], 0);
    EXPECT_EQ(s["movesCount"], 20);
    EXPECT_EQ(s["isPlaying"], true);
    ASSERT_EQ(d["board"]["cells"].size(), 81u);
    // Indexing a std::map with a missing key creates a zero, so a kind that is absent from the
    // board fails its check below with a count of 0 and does not throw.
    std::map<std::string, int> kinds;
    for (const nlohmann::json& cell : d["board"]["cells"]) {
        // Stops at the first empty cell and prints it, since reading the kind of a null chip would
        // throw.
        ASSERT_FALSE(cell["chip"].is_null()) << cell.dump();
        ++kinds[cell["chip"]["kind"].get<std::string>()];
    }
    EXPECT_EQ(kinds["SimpleBomb"], 1);
    EXPECT_EQ(kinds["CrossBomb"], 1);
    EXPECT_EQ(kinds["ColorBomb"], 1);
    // 17 chips matched, 3 of their cells hold the new power-ups: the generators (dropping
    // stones only on this level) filled the other 14.
    EXPECT_EQ(kinds["StoneChip"], 14);
    std::vector<std::string> sounds = d["sounds"];
    for (const char* name : {"ChipCrush", "CreateBomb", "CreateCrossBomb", "CreateColorBomb", "ChipHit"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), name), sounds.end()) << name;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ChipCrush"), 1) << "one crush sound for one frame of crushes";
}

TEST_F(RunTest, ALongTimedPlayEndsWithEveryCounterAtZero) {
    const Outcome o = Chipfall({"run", "--level", (testData / "levels" / "timed_random.json").string(), "--seed",
                                "11", "--script", (scenarios / "timed_to_the_end.txt").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    ASSERT_FALSE(o.dumps.empty());
    // Only the last dump is examined, the one printed once the time is up. It is a reference into
    // o.dumps, so o has to outlive it.
    const nlohmann::json& end = o.dumps.back();
    EXPECT_EQ(end["page"], "YouLose");
    // The board is still an object here, only with no cells, unlike the null seen on the title
    // page.
    EXPECT_TRUE(end["board"]["cells"].empty()) << "the board is removed at the end of the level";
    const nlohmann::json& s = end["session"];
    EXPECT_EQ(s["animate"], 0);
    EXPECT_EQ(s["matching"], 0);
    EXPECT_EQ(s["gravity"], 0);
    EXPECT_EQ(s["isPlaying"], false);
    EXPECT_EQ(s["outOfLimit"], true);
    EXPECT_GT(s["swapEvent"].get<int>(), 0) << "some swaps stood";
    EXPECT_TRUE(end["settings"].empty()) << "a loss saves nothing";
}

TEST_F(RunTest, TheSameLevelSeedAndScriptPrintTheSame) {
    const std::vector<std::string> args{"run", "--level", (testData / "levels" / "timed_random.json").string(),
                                        "--seed", "5", "--script", (scenarios / "timed_to_the_end.txt").string()};
    // Each call starts a new process, so equal output cannot come from state left in memory by the
    // first run.
    const Outcome a = Chipfall(args);
    const Outcome b = Chipfall(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    std::vector<std::string> other = args;
    // Index 4 is the value after --seed: run, --level, the path, --seed, then "5". Adding an
    // argument in front of it would make this line change something else.
    other[4] = "6";
    EXPECT_NE(Chipfall(other).out, a.out) << "another seed plays another game";
}

TEST_F(RunTest, TheDataDirKeepsTheSettingsAndWithoutOneNothingIsWritten) {
    const fs::path data = tmp.path() / "data";
    const fs::path script = Script("wait frames 2\ndump\n");
    Outcome o = Chipfall({"run", "--seed", "1", "--script", script.string(), "--data-dir", data.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(data / "settings.json"));
    EXPECT_NE(Slurp(data / "settings.json").find("\"version\""), std::string::npos);

    o = Chipfall({"run", "--seed", "1", "--script", script.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    // is_empty throws when the folder does not exist, so this also requires "home" to be there; a
    // missing folder is an error and not a pass.
    EXPECT_TRUE(fs::is_empty(tmp.path() / "home")) << "a run without --data-dir touched the player's folders";
}

TEST_F(RunTest, SettingsInTheDataDirReachTheGame) {
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    // Written before the run starts, in the form the game reads: a version beside a map of values.
    // A sound of 0 switches it off, and the best score is a value to recognise in the dump.
    std::ofstream(data / "settings.json") << R"({"version": 1, "values": {"sound": 0, "Best_Score_1": 50}})";
    const Outcome o = Chipfall({"run", "--level", (testData / "levels" / "authored_matches.json").string(), "--seed",
                                "7", "--script", (scenarios / "authored_matches.txt").string(), "--data-dir",
                                data.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.dumps.size(), 1u);
    EXPECT_TRUE(o.dumps[0]["sounds"].empty()) << "sound is switched off";
    EXPECT_EQ(o.dumps[0]["settings"]["Best_Score_1"], 50);
    const Outcome withSound = Chipfall({"run", "--level", (testData / "levels" / "authored_matches.json").string(),
                                        "--seed", "7", "--script", (scenarios / "authored_matches.txt").string()});
    ASSERT_EQ(withSound.dumps.size(), 1u);
    // Only the boards are compared, because the sounds and settings of the two runs are meant to
    // differ.
    EXPECT_EQ(withSound.dumps[0]["board"], o.dumps[0]["board"]) << "the sound switch changed the game";
}

// In process, as tests and tools call it: the same output as the program, and the scene is
// left empty.
TEST_F(RunTest, RunsInProcessLikeTheProgram) {
    RunOptions options;
    options.levelFile = testData / "levels" / "authored_matches.json";
    options.seed = 7;
    options.script = scenarios / "authored_matches.txt";
    const Outcome inProcess = game_run::Run(options);
    ASSERT_EQ(inProcess.status, 0) << inProcess.err;
    // Checked before TearDown clears the scene, so the zero is the doing of the run itself.
    EXPECT_EQ(host::Scene::ObjectCount(), 0u);
    const Outcome program = Chipfall({"run", "--level", options.levelFile->string(), "--seed", "7", "--script",
                                      options.script.string()});
    EXPECT_EQ(inProcess.out, program.out);
}

}  // namespace

namespace {

// A script reaches the pages as a player does, with `press` and `level` alone, and every dump
// tells the page, the buttons a click reaches and the texts shown. The data folder keeps what
// was done for the next run.
TEST_F(RunTest, AScriptWalksThePagesByPressAndLevel) {
    // Both runs below are given this folder, and it is the only thing that passes from the first
    // to the second.
    const fs::path data = tmp.path() / "player";
    const Outcome o = Chipfall({"run", "--seed", "3", "--data-dir", data.string(), "--script",
                                Script("press Settings\ndump\npress UnlockAll\npress Back\ndump\npress Play\ndump\n"
                                       "level 1\ndump\npress Pause\ndump\npress Settings\ndump\npress Back\n"
                                       "press Resume\ndump\npress Pause\npress Map\nwait page LevelList\ndump\n"
                                       "level 10\nwait page YouLose\ndump\npress Restart\nwait page LevelSelectPopup\n"
                                       "dump\n")
                                    .string()});
    // UnlockAll comes early because level 10 would otherwise stay locked. Back returns to the page
    // that opened Settings: MainMenu the first time, Pause the second, which is why Resume can be
    // pressed right after it. On level 10 no move is made; the script just waits for the loss.
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.dumps.size(), 10u);
    // One page per dump in script order. The indexes used below follow this list, so a dump added
    // to the script shifts them.
    const std::vector<std::string> pages{"Settings", "MainMenu", "LevelList", "Field", "Pause", "Settings",
                                         "Field", "LevelList", "YouLose", "LevelSelectPopup"};
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(o.dumps[i]["page"], pages[i]) << "dump " << i;
    // Whole arrays are compared, so the order of the buttons counts as well as their names, and an
    // extra button fails the check.
    EXPECT_EQ(o.dumps[0]["buttons"], (nlohmann::json{"Music", "Sound", "Language", "Calm", "UnlockAll", "Back"}));
    EXPECT_EQ(o.dumps[3]["buttons"], (nlohmann::json{"StoreBooster", "Pause", "CutBooster"}));
    EXPECT_EQ(o.dumps[4]["buttons"], (nlohmann::json{"Resume", "Restart", "Settings", "Map"}));
    EXPECT_EQ(o.dumps[8]["buttons"], (nlohmann::json{"Restart", "Map"}));
    const nlohmann::json& texts = o.dumps[8]["texts"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Level failed"), texts.end()) << texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 10"), texts.end()) << texts;
    // Dump 2 is the map, without a board, and dump 3 is the level just opened, with one.
    EXPECT_TRUE(o.dumps[2]["board"].is_null());
    EXPECT_FALSE(o.dumps[3]["board"].is_null());

    // The next run starts where this one left: every level open, the title page first.
    const Outcome again = Chipfall({"run", "--seed", "3", "--data-dir", data.string(), "--script",
                                    Script("press Play\nlevel 42\ndump\n").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(again.dumps[0]["page"], "Field");
    // The count is 2 because the first run already raised it to 1 in the same folder; with a fresh
    // folder it would start over. Level 42 opening likewise rests on the saved UnlockAll.
    EXPECT_EQ(again.dumps[0]["settings"]["gameStartCount"], 2);
}

}  // namespace
