/*
 * Checks the level checker by writing small level files into a folder and comparing the status,
 * the summary on the output stream and the lines on the error stream. Status 0 means no faults, 1
 * means warnings under --strict, and 2 means faults or bad arguments. Most tests call CheckLevels
 * in process; the last one starts the built program to see that the status becomes its exit code.
 */
#include "tools/check_levels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives neither faults nor warnings, so whatever a test finds on the error stream comes from its
// other files.
const char* const goodLevel = R"({"width": 4, "height": 3, "chipCount": 4, "moveCount": 10})";

class CheckLevelsTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time apart. Process
        // ids come round again, so a folder left by an earlier run is removed first.
        root_ = fs::temp_directory_path() / ("chipfall_check_levels_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        levels_ = root_ / "levels";
        fs::create_directories(levels_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Opening the stream empties a file that is already there, so a test can write the same name
    // twice. The temporary stream closes at the end of the statement, which puts the text on disk
    // before Run reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(levels_ / name) << text; }

    // Both streams are emptied first, so the checks after a call see that call's output alone.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return CheckLevels(args, out_, err_);
    }

    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path root_;
    fs::path levels_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CheckLevelsTest, ValidFolderExitsZero) {
    Write("001.json", goodLevel);
    Write("002.json", goodLevel);
    // This file and the next three entries are passed over without a word, unlike the .txt file
    // and the "drafts" folder in NamesAndNumberingAreChecked. The count must stay at 2.
    Write(".002.json.swp", "editor leftovers are not level files");
    Write("README.md", "notes for the designers");
    Write("TUNING.png", "a chart");
    fs::create_directories(levels_ / "pictures");
    EXPECT_EQ(Run({levels_.string()}), 0);
    EXPECT_EQ(err_.str(), "");
    EXPECT_NE(out_.str().find("2 level files"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("all valid"), std::string::npos) << out_.str();
}

TEST_F(CheckLevelsTest, EachFaultIsOneLineWithFileFieldRowAndColumn) {
    Write("001.json", goodLevel);
    // Two faults in one file: 7 chips, and a 6 in the second text of the block rows at its second
    // number, reported as row 2, column 2. Both must be listed, so checking goes on after the
    // first.
    Write("002.json", R"({"width": 4, "height": 2, "chipCount": 7, "cells": {"block": ["0 0 0 0", "0 6 0 0"]}})");
    EXPECT_EQ(Run({levels_.string()}), 2);
    const std::string file = (levels_ / "002.json").string();
    EXPECT_EQ(ErrLines(), (std::vector<std::string>{
                              file + ": field chipCount: chipCount 7 is outside 1..6",
                              file + ": field cells.block, row 2, column 2: block code 6 is not one of 0 (none), "
                                     "1..3 (block level), 4 (weed), 5 (branch)",
                          }));
    EXPECT_NE(out_.str().find("2 faults in 1 file"), std::string::npos) << out_.str();
}

TEST_F(CheckLevelsTest, StrayValuesAreWarningsThatFailOnlyWhenStrict) {
    Write("001.json", goodLevel);
    // The 1 stands in the fourth column of a board 4 wide, where no cell lies to its right.
    Write("002.json", R"({"width": 4, "height": 3, "moveCount": 10, "cells": {"wallV": ["0 0 0 0", "0 0 0 1", "0 0 0 0"]}})");
    const std::string line = (levels_ / "002.json").string() +
                             ": field cells.wallV, row 2, column 4: warning: a wall right of the last column is never "
                             "built; ignored";
    EXPECT_EQ(Run({levels_.string()}), 0);
    EXPECT_EQ(ErrLines(), std::vector<std::string>{line});
    EXPECT_NE(out_.str().find("all valid, 1 warning in 1 file"), std::string::npos) << out_.str();
    EXPECT_EQ(Run({levels_.string(), "--strict"}), 1);
    EXPECT_EQ(ErrLines(), std::vector<std::string>{line});
    // A real fault beside it still fails the folder.
    Write("001.json", R"({"width": 13})");
    // The fault decides the status even without --strict. One line for the width and one for the
    // warning in 002.json make two, so the fields left out of 001.json must add none.
    EXPECT_EQ(Run({levels_.string()}), 2);
    EXPECT_EQ(ErrLines().size(), 2u) << err_.str();
    EXPECT_NE(out_.str().find("1 fault in 1 file; 1 warning in 1 file"), std::string::npos) << out_.str();
}

TEST_F(CheckLevelsTest, NamesAndNumberingAreChecked) {
    // Levels 1 and 4 leave 2 and 3 open, which gives two lines. 5.json lacks the three-digit name
    // and counts as a stray entry, as do notes.txt and drafts, which brings the total to five.
    Write("001.json", goodLevel);
    Write("004.json", goodLevel);
    Write("5.json", goodLevel);
    Write("notes.txt", "not a level");
    fs::create_directories(levels_ / "drafts");
    EXPECT_EQ(Run({levels_.string()}), 2);
    const auto lines = ErrLines();
    auto has = [&](const fs::path& p, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with(p.string() + ": ") && l.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(levels_ / "5.json", "not a level file")) << err_.str();
    EXPECT_TRUE(has(levels_ / "notes.txt", "not a level file")) << err_.str();
    EXPECT_TRUE(has(levels_ / "drafts", "not a level file")) << err_.str();
    EXPECT_TRUE(has(levels_ / "002.json", "is missing")) << err_.str();
    EXPECT_TRUE(has(levels_ / "003.json", "is missing")) << err_.str();
    EXPECT_EQ(lines.size(), 5u) << err_.str();
}

TEST_F(CheckLevelsTest, EmptyOrMissingFolderIsAFault) {
    EXPECT_EQ(Run({levels_.string()}), 2);
    EXPECT_NE(err_.str().find("holds no level files"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({(root_ / "nowhere").string()}), 2);
    EXPECT_NE(err_.str().find("cannot read the folder"), std::string::npos) << err_.str();
}

TEST_F(CheckLevelsTest, AssetsOptionPointsAtItsLevelsFolder) {
    Write("001.json", goodLevel);
    EXPECT_EQ(Run({"--assets", root_.string()}), 0) << err_.str();
    // The folder given to --data-dir does not exist, and the check must pass all the same.
    EXPECT_EQ(Run({"--assets=" + root_.string(), "--data-dir", "/nonexistent/saves"}), 0) << err_.str();
    // A folder given outright wins over --assets.
    EXPECT_EQ(Run({levels_.string(), "--assets", "/nonexistent"}), 0) << err_.str();
}

TEST_F(CheckLevelsTest, BadArgumentsGiveOneLineAndStatusTwo) {
    // The last row puts another option where the folder of --assets belongs.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"a", "b"},
        {"--assets"},
        {"--data-dir"},
        {"--assets", "--data-dir", "x"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(Run(args), 2) << args.front();
        EXPECT_EQ(ErrLines().size(), 1u) << err_.str();
        EXPECT_TRUE(err_.str().starts_with("chipfall: check-levels: ")) << err_.str();
    }
}

TEST_F(CheckLevelsTest, HelpExplainsTheFaultLines) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("FILE: field FIELD, row R, column C"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("1-based"), std::string::npos) << out_.str();
}

TEST_F(CheckLevelsTest, ShippedLevelsAreTheDefaultAndValid) {
    // With no arguments the default data folder is used. The result depends on CHIPFALL_DATA being
    // unset, which tests/test_environment.cpp sees to.
    EXPECT_EQ(Run({}), 0) << err_.str();
    EXPECT_NE(out_.str().find((fs::path(CHIPFALL_SOURCE_DATA_DIR) / "levels").string()), std::string::npos);
}

TEST_F(CheckLevelsTest, TheProgramExitsWithTheStatus) {
    Write("001.json", "{ not json");
    const std::string quiet = " >/dev/null 2>&1";
    const int faulty = std::system((std::string(CHIPFALL_BINARY) + " check-levels " + levels_.string() + quiet).c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // after WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(faulty));
    EXPECT_EQ(WEXITSTATUS(faulty), 2);
    Write("001.json", goodLevel);
    const int valid = std::system((std::string(CHIPFALL_BINARY) + " check-levels " + levels_.string() + quiet).c_str());
    ASSERT_TRUE(WIFEXITED(valid));
    EXPECT_EQ(WEXITSTATUS(valid), 0);
}

}  // namespace
