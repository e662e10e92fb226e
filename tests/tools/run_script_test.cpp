/*
 * Feeds short texts to ParseRunScript and checks what comes back, without starting a game. Two
 * parameter tables carry most of the cases: single lines that must parse and read back in a
 * canonical form, and single lines that must be refused with a numbered message. The plain tests
 * at the end cover line numbers across blanks and comments, and scripts that hold no command.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/run_script.h"

namespace {

using Kind = RunScriptLine::Kind;

struct GoodLine {
    std::string text;
    Kind kind;
    std::string canonical;  // how the line reads back
};

class RunScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(RunScriptGoodLine, ParsesAndReadsBack) {
    const GoodLine c = GetParam();
    const RunScript s = ParseRunScript(c.text);
    ASSERT_TRUE(s.Ok()) << s.error;
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].kind, c.kind);
    EXPECT_EQ(s.lines[0].Text(), c.canonical);
}

// A `wait quiet` without a time reads back with 1, and outer blanks, a tab, a trailing comment and
// a carriage return drop out. 18446744073709551615 is 2^64 - 1, which a double cannot hold; the
// nearest double is 2^64, hence the final 6 in the text read back.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunScriptGoodLine,
    ::testing::Values(GoodLine{"wait quiet", Kind::WaitQuiet, "wait quiet 1"},
                      GoodLine{"  wait quiet 2.5  ", Kind::WaitQuiet, "wait quiet 2.5"},
                      GoodLine{"wait frames 0", Kind::WaitFrames, "wait frames 0"},
                      GoodLine{"wait seconds 0.25", Kind::WaitSeconds, "wait seconds 0.25"},
                      GoodLine{"wait page YouWin", Kind::WaitPage, "wait page YouWin"},
                      GoodLine{"dump # the state", Kind::Dump, "dump"},
                      GoodLine{"swap 0 11 Top", Kind::Swap, "swap 0 11 Top"},
                      GoodLine{"swap 3\t4 Left", Kind::Swap, "swap 3 4 Left"},
                      GoodLine{"tap 2 5\r", Kind::Tap, "tap 2 5"},
                      GoodLine{"press Play", Kind::Press, "press Play"},
                      GoodLine{"level 12", Kind::Level, "level 12"},
                      // Long and precise numbers read back as written, never in exponent form.
                      GoodLine{"wait quiet 00018446744073709551615", Kind::WaitQuiet,
                               "wait quiet 18446744073709551616"},
                      GoodLine{"wait seconds 0.123456789", Kind::WaitSeconds, "wait seconds 0.123456789"}));

struct BadLine {
    std::string text;
    std::string fragment;  // part of the message
};

class RunScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(RunScriptBadLine, IsRefusedWithItsLineNumber) {
    const BadLine c = GetParam();
    // The text in front takes up three lines (comment, dump, blank), so the line under test is
    // number 4; counting commands alone would make it 2. The valid dumps around it must not
    // survive either: one bad line leaves the list empty.
    const RunScript s = ParseRunScript("# a good start\ndump\n\n" + c.text + "\ndump\n");
    EXPECT_FALSE(s.Ok());
    EXPECT_TRUE(s.lines.empty());
    // With a start position of 0, rfind can match only at the very front, so the message has to
    // begin with the line number.
    EXPECT_EQ(s.error.rfind("line 4: ", 0), 0u) << s.error;
    EXPECT_NE(s.error.find(c.fragment), std::string::npos) << s.error;
}

// Several rows sit just past a limit that the good table touches: swap takes 11 but not 12, and
// Top or Left but not TopLeft.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunScriptBadLine,
    ::testing::Values(BadLine{"jump", "unknown command 'jump'"}, BadLine{"wait", "wait needs"},
                      BadLine{"wait forever", "unknown wait 'forever'"}, BadLine{"wait quiet -1", "'-1'"},
                      BadLine{"wait quiet 1 2", "at most one"}, BadLine{"wait frames 1.5", "'1.5'"},
                      BadLine{"wait frames", "one number of frames"}, BadLine{"wait seconds inf", "'inf'"},
                      BadLine{"wait seconds 1e3", "'1e3'"}, BadLine{"wait page", "one page name"},
                      BadLine{"dump now", "no arguments"}, BadLine{"swap 1 2", "swap needs"},
                      BadLine{"swap 1 2 Up", "'Up'"}, BadLine{"swap 1 2 TopLeft", "'TopLeft'"},
                      BadLine{"swap -1 2 Top", "'-1'"}, BadLine{"swap 1 12 Top", "'12'"},
                      BadLine{"tap 1", "tap needs"}, BadLine{"press", "one button name"},
                      BadLine{"press A B", "one button name"}, BadLine{"level 0", "'0'"},
                      BadLine{"level one", "'one'"}));

TEST(RunScript, BlankLinesAndCommentsKeepTheNumbering) {
    const RunScript s = ParseRunScript("\n  # comment\nwait frames 2\n\n   \ndump #again\n");
    ASSERT_TRUE(s.Ok());
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].line, 3);
    EXPECT_EQ(s.lines[0].frames, 2);
    EXPECT_EQ(s.lines[1].line, 6);
}

TEST(RunScript, AnEmptyScriptIsValid) {
    EXPECT_TRUE(ParseRunScript("").Ok());
    EXPECT_TRUE(ParseRunScript("# nothing\n").lines.empty());
}

}  // namespace
