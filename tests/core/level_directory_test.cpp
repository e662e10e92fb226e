/*
 * Checks the shared list of level numbers and the function that opens a level. Install sets both,
 * Has and Levels read the list, and Open hands a listed number to the opener and returns its
 * answer. The directory is static state, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/recorded_levels.h"
#include "core/level_directory.h"

namespace {

class LevelDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { LevelDirectory::Clear(); }
    void TearDown() override { LevelDirectory::Clear(); }
};

TEST_F(LevelDirectoryTest, AnEmptyDirectoryHasAndOpensNothing) {
    EXPECT_TRUE(LevelDirectory::Levels().empty());
    EXPECT_FALSE(LevelDirectory::Has(1));
    EXPECT_FALSE(LevelDirectory::Open(1));
}

TEST_F(LevelDirectoryTest, LevelsComeInOrderWithoutRepeats) {
    RecordedLevels levels({3, 1, 10, 3, 2});
    // The order is by number: sorted as text, 10 would come before 2.
    EXPECT_EQ(LevelDirectory::Levels(), (std::vector<int>{1, 2, 3, 10}));
    for (int n : {1, 2, 3, 10}) EXPECT_TRUE(LevelDirectory::Has(n)) << n;
    for (int n : {0, -1, 4, 9, 11}) EXPECT_FALSE(LevelDirectory::Has(n)) << n;
}

TEST_F(LevelDirectoryTest, OpenAsksTheOpenerOnlyForKnownLevels) {
    RecordedLevels levels({1, 2, 5});
    EXPECT_TRUE(LevelDirectory::Open(2));
    EXPECT_FALSE(LevelDirectory::Open(3));
    EXPECT_FALSE(LevelDirectory::Open(0));
    EXPECT_TRUE(LevelDirectory::Open(5));
    // Levels 3 and 0 were turned down before the opener was asked.
    EXPECT_EQ(levels.opened(), (std::vector<int>{2, 5}));
}

TEST_F(LevelDirectoryTest, AFailingOpenerMakesOpenFalse) {
    RecordedLevels levels({1}, false);
    EXPECT_FALSE(LevelDirectory::Open(1));
    // The opener was asked all the same; false is its own answer passed on.
    EXPECT_EQ(levels.opened(), (std::vector<int>{1}));
}

TEST_F(LevelDirectoryTest, LevelsWithoutAnOpenerExistButDoNotOpen) {
    LevelDirectory::Install({4}, nullptr);
    EXPECT_TRUE(LevelDirectory::Has(4));
    EXPECT_FALSE(LevelDirectory::Open(4));
}

// An opener may fill the directory anew (a level map rebuilt while a level opens).
TEST_F(LevelDirectoryTest, AnOpenerMayReplaceTheDirectory) {
    int calls = 0;
    LevelDirectory::Install({1}, [&calls](int) {
        calls += 1;
        // This replaces the very opener that is running, so Open has to keep that function alive
        // until it returns.
        LevelDirectory::Install({7}, nullptr);
        return true;
    });
    EXPECT_TRUE(LevelDirectory::Open(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LevelDirectory::Levels(), (std::vector<int>{7}));
}

TEST_F(LevelDirectoryTest, ClearForgetsLevelsAndOpener) {
    LevelDirectory::Install({1, 2}, [](int) { return true; });
    LevelDirectory::Clear();
    EXPECT_FALSE(LevelDirectory::Has(1));
    EXPECT_FALSE(LevelDirectory::Open(1));
}

}  // namespace
