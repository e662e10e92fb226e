/*
 * Checks the program's command line in process: the help texts, the version line, the refusal of
 * unknown names and the table of commands. The Chipfall helper runs RunChipfall with two string
 * streams and returns the status with both texts, so each test can also check that the other
 * stream stayed empty.
 */
#include "tools/commands.h"
#include "tools/program_version.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// `args` starts at the command; the program's own name is not part of it.
Outcome Chipfall(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunChipfall(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandsTest, HelpListsEveryCommand) {
    for (const char* flag : {"--help", "-h", "help"}) {
        const Outcome o = Chipfall({flag});
        EXPECT_EQ(o.status, 0) << flag;
        EXPECT_EQ(o.err, "") << flag;
        for (const char* name : {"play", "run", "sim", "check-levels", "shot", "help"}) {
            // The two spaces before the name and the one after it match an entry of the list, not
            // the same word inside a sentence.
            EXPECT_NE(o.out.find("  " + std::string(name) + " "), std::string::npos) << flag << ": " << name;
        }
        EXPECT_NE(o.out.find("--data-dir DIR"), std::string::npos);
        EXPECT_NE(o.out.find("--assets DIR"), std::string::npos);
    }
}

TEST(CommandsTest, HelpForOneCommand) {
    const Outcome o = Chipfall({"help", "check-levels"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("usage: chipfall check-levels [DIR]")) << o.out;
    EXPECT_NE(o.out.find("row R, column C"), std::string::npos) << o.out;
}

TEST(CommandsTest, VersionNamesTheReleaseAndTheCommit) {
    const Outcome o = Chipfall({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "chipfall " + std::string(ProgramVersion::Version()) + " (commit " +
                         std::string(ProgramVersion::Commit()) + ")\n");
    EXPECT_FALSE(ProgramVersion::Version().empty());
    EXPECT_FALSE(ProgramVersion::Commit().empty());
}

TEST(CommandsTest, UnknownNamesGiveOneLineAndStatusTwo) {
    // "Play" shows that case counts, and the third row that help takes one name at most.
    const std::vector<std::vector<std::string>> bad = {{"frobnicate"}, {"help", "frobnicate"}, {"help", "a", "b"},
                                                       {"Play"}};
    for (const auto& args : bad) {
        const Outcome o = Chipfall(args);
        EXPECT_EQ(o.status, 2) << args.back();
        EXPECT_EQ(o.out, "") << args.back();
        EXPECT_TRUE(o.err.starts_with("chipfall: ")) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST(CommandsTest, EveryCommandIsFoundByName) {
    for (const Command& c : Commands()) {
        // Comparing addresses asks for the table's own entry, so Commands() has to hand out the
        // same storage at each call.
        EXPECT_EQ(FindCommand(c.name), &c);
        EXPECT_NE(c.run, nullptr);
    }
    // help is answered outside the table, though the help text lists it among the commands.
    EXPECT_EQ(FindCommand("help"), nullptr);
    EXPECT_EQ(FindCommand("check-levels")->run, &RunCheckLevels);
}

}  // namespace
