/*
 * Runs the whole program as a child process with a script of editor clicks and judges it by exit
 * status, printed dumps and the saved level file. Each test writes its script and level into a
 * temporary folder of its own. A `dump` in the script prints one line of JSON, so the order of
 * dumps in the script is the index order in the test. One test follows a level from creation to
 * saving; the others cover levels and command lines that must be refused.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../support/program_run.h"
#include "../support/temp_dir.h"
#include "core/level_file.h"

namespace {

using nlohmann::json;

// Takes one JSON value from each line that isn't empty. json::parse throws on anything else, so a
// stray line on standard output fails the test.
std::vector<json> Dumps(const std::string& out) {
    std::vector<json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) dumps.push_back(json::parse(line));
    return dumps;
}

std::string Repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

class EditorRunTest : public ::testing::Test {
protected:
    // Must stay declared before the two paths, whose initialisers use it.
    TempDir dir;
    std::filesystem::path script = dir.path() / "script.txt";
    std::filesystem::path level = dir.path() / "levels" / "001.json";

    // Makes the folder but not the level file, so a test can start a new level at a path where
    // nothing exists yet.
    void SetUp() override { std::filesystem::create_directories(level.parent_path()); }

    program_run::Output Run(const std::string& text, std::vector<std::string> open) {
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(script) << text;
        std::vector<std::string> args{"run", "--seed", "3", "--script", script.string()};
        args.insert(args.end(), open.begin(), open.end());
        return program_run::Chipfall(dir.path(), args);
    }
};

// A designer's whole road from an empty board to a tuned file, driven as a player clicks.
TEST_F(EditorRunTest, ANewLevelIsDrawnCheckedPlayedMeasuredAndSaved) {
    // Taps count rows from the top, swaps from the bottom. `swap 2 0 Top` therefore exchanges the
    // green at tap cell (2, 7) with the red above it at (2, 6), which joins the reds in columns 0,
    // 1, 3 and 4. The dumps are taken after the fault, the undo, the mending, the win, the return
    // to the editor and the save.
    const std::string text =
        // Holes, walls, a teleport, blocks and jelly; the jelly on the hole is a fault.
        "press Hole\ntap 7 0\npress WallRight\ntap 3 3\npress Teleport\ntap 1 1\ntap 6 2\n"
        "press Block2\ntap 4 4\npress Jelly2\ntap 2 5\ntap 7 0\ndump\n"
        "press Undo\ndump\npress Redo\npress Cell\ntap 7 0\ndump\n"
        // Five reds in the bottom row after one swap, one move, and a first star of 10.
        "press Red\ntap 0 7\ntap 1 7\ntap 3 7\ntap 4 7\ntap 2 6\npress Green\ntap 2 7\n" +
        Repeat("press Star1Minus", 9) + Repeat("press LimitCountMinus", 29) +
        "press Play\nwait page Field\nwait quiet\nswap 2 0 Top\nwait page YouWin\ndump\n"
        "press Map\nwait page Editor\ndump\npress Measure\npress ApplyStars\npress Save\ndump\n";
    const auto run = Run(text, {"--new", "8x8", "--edit", level.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 6u) << run.out;

    const json& fault = dumps[0]["editor"]["faults"];
    ASSERT_EQ(fault.size(), 1u) << fault.dump();
    EXPECT_EQ(fault[0]["field"], "cells.jelly");
    // Faults count from 1, taps from 0: the jelly tapped at column 7, row 0 is reported at row 1,
    // column 8.
    EXPECT_EQ(fault[0]["row"], 1);
    EXPECT_EQ(fault[0]["column"], 8);
    EXPECT_TRUE(dumps[1]["editor"]["faults"].empty()) << "undone";
    EXPECT_TRUE(dumps[1]["editor"]["canRedo"]);
    EXPECT_TRUE(dumps[2]["editor"]["faults"].empty()) << "mended";
    // Turning the hole back into a cell keeps the jelly that was painted on it.
    EXPECT_EQ(dumps[2]["editor"]["level"]["cells"]["jelly"][0], "0 0 0 0 0 0 0 2");

    EXPECT_EQ(dumps[3]["page"], "YouWin");
    // Back from the play-test with the edit and its history as they were.
    EXPECT_EQ(dumps[4]["page"], "Editor");
    EXPECT_EQ(dumps[4]["editor"]["level"], dumps[3]["editor"]["level"]);
    // 13 board edits, with the teleport's two taps as one step, plus 9 star and 29 limit presses
    // make 51. The undo and redo cancel out.
    EXPECT_EQ(dumps[4]["editor"]["undo"], 51);

    const json& last = dumps[5]["editor"];
    ASSERT_TRUE(last["measure"].is_object()) << last.dump();
    EXPECT_EQ(last["measure"]["plays"], 96);
    const json stars = last["measure"]["proposedStars"];
    EXPECT_EQ(last["level"]["secondStarScore"], stars[1]);
    EXPECT_EQ(last["level"]["thirdStarScore"], stars[2]);
    EXPECT_FALSE(last["modified"]);

    // The saved level passes the check and is written back unchanged byte for byte.
    EXPECT_TRUE(LoadLevelFile(level).Ok());
    const std::string saved = program_run::Slurp(level);
    const auto again = Run("press Save\ndump\n", {"--edit", level.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(program_run::Slurp(level), saved);
}

// A level with faults is neither played nor saved over a good file.
TEST_F(EditorRunTest, FaultsKeepTheLevelFromPlayAndFromAGoodFile) {
    // Saves an untouched new level first, to have a file that the faulty one must not replace.
    ASSERT_EQ(Run("press Save\n", {"--new", "5x5", "--edit", level.string()}).status, 0);
    const std::string good = program_run::Slurp(level);
    const auto run = Run("press TargetPlus\ndump\npress Play\npress Save\ndump\n", {"--edit", level.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_FALSE(dumps[0]["editor"]["faults"].empty()) << "a Jelly level without jelly";
    // The page is still the editor, so Play was refused too.
    EXPECT_EQ(dumps[1]["page"], "Editor");
    EXPECT_NE(dumps[1]["editor"]["status"].get<std::string>().find("not saved"), std::string::npos);
    EXPECT_EQ(program_run::Slurp(level), good);
}

// The third pair of options is accepted in the first test, where the level file doesn't exist yet;
// here it does. Empty output shows that the program stops before it runs the script's dump.
TEST_F(EditorRunTest, AnUneditableFileOrAWrongSizeIsRefusedInOneLine) {
    std::ofstream(level) << "{\"width\": 40}";
    std::ofstream(script) << "dump\n";
    for (const std::vector<std::string>& open :
         {std::vector<std::string>{"--edit", level.string()}, std::vector<std::string>{"--new", "13x4"},
          std::vector<std::string>{"--new", "4x4", "--edit", level.string()},
          std::vector<std::string>{"--new", "4x4", "--level-number", "1"}}) {
        const auto run = Run("dump\n", open);
        EXPECT_EQ(run.status, 2) << open[1];
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
