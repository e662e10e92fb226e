#include <gtest/gtest.h>

#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

class TargetTest : public TargetsFixture {
protected:
    // A quiet check of a target task has come and gone.
    void OneQuietCheck() { StepSeconds(1.1); }
};

struct ScoreCase {
    int score;
    bool outOfLimit;
    bool reached;
    bool over;
};

class ScoreTargetTable : public TargetTest, public ::testing::WithParamInterface<ScoreCase> {};

// First star 100, third star 300: the first star makes it a win, the third ends the level.
TEST_P(ScoreTargetTable, DecidesAtTheNextQuietCheck) {
    const ScoreCase c = GetParam();
    profile->firstStarScore = 100;
    profile->thirdStarScore = 300;
    session->reachedTheTarget = true;
    host::TaskRef t = Run(session->ScoreSession());
    EXPECT_FALSE(session->reachedTheTarget);  // cleared when the task begins

    session->score = c.score;
    session->outOfLimit = c.outOfLimit;
    OneQuietCheck();
    EXPECT_EQ(session->reachedTheTarget, c.reached);
    EXPECT_EQ(session->targetRoutineIsOver, c.over);
    EXPECT_EQ(t.IsRunning(), !c.over);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTargetTable,
                         ::testing::Values(ScoreCase{50, false, false, false},   // play on
                                           ScoreCase{100, false, true, false},   // first star: a win, play on
                                           ScoreCase{299, false, true, false},
                                           ScoreCase{300, false, true, true},    // third star ends it
                                           ScoreCase{99, true, false, true},     // limit out below the first star
                                           ScoreCase{150, true, true, true}));   // limit out above it

TEST_F(TargetTest, ScoreIsOnlyLookedAtOnAQuietBoard) {
    profile->firstStarScore = 100;
    profile->thirdStarScore = 300;
    Run(session->ScoreSession());
    session->gravity = 1;  // chips falling
    session->score = 400;
    StepSeconds(3);
    EXPECT_FALSE(session->targetRoutineIsOver);
    session->gravity = 0;
    OneQuietCheck();
    EXPECT_TRUE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

TEST_F(TargetTest, JellyLevelIsWonWhenTheLastJellyGoes) {
    extra = [this](LevelProfile& p) {
        p.jelly[At(0, 0)] = 1;
        p.jelly[At(1, 0)] = 2;
    };
    Draw({"01"}, true);
    Run(session->JellySession());
    OneQuietCheck();
    fa->JellyCrush(0, 0);
    fa->JellyCrush(1, 0);
    OneQuietCheck();
    EXPECT_FALSE(session->targetRoutineIsOver);  // one level of jelly is left
    fa->JellyCrush(1, 0);
    OneQuietCheck();
    EXPECT_TRUE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

TEST_F(TargetTest, JellyLevelIsLostWhenTheLimitRunsOutFirst) {
    extra = [this](LevelProfile& p) { p.jelly[At(0, 0)] = 1; };
    Draw({"01"}, true);
    Run(session->JellySession());
    session->outOfLimit = true;
    OneQuietCheck();
    EXPECT_FALSE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

TEST_F(TargetTest, BlockLevelCountsBlocksOnly) {
    extra = [this](LevelProfile& p) {
        p.block[At(0, 0)] = 2;
        p.block[At(1, 0)] = 4;  // weed
        p.block[At(2, 0)] = 5;  // branch
    };
    Draw({"__0"}, true);
    Run(session->BlockSession());
    auto* block = dynamic_cast<Block*>(fa->GetBlock(0, 0));
    ASSERT_NE(block, nullptr);
    session->EventCounter();
    block->BlockCrush();
    OneQuietCheck();
    EXPECT_FALSE(session->targetRoutineIsOver);  // one hit of the block is left
    session->EventCounter();
    block->BlockCrush();
    OneQuietCheck();
    // Weed and the branch still stand, and do not count.
    EXPECT_EQ(Weed::all.size(), 1u);
    EXPECT_TRUE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

TEST_F(TargetTest, BlockLevelIsLostWhenTheLimitRunsOutFirst) {
    extra = [this](LevelProfile& p) { p.block[At(0, 0)] = 1; };
    Draw({"_0"}, true);
    Run(session->BlockSession());
    session->outOfLimit = true;
    OneQuietCheck();
    EXPECT_FALSE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

// The profile asks for 10 chips of level colour 2, which the board shows as colorMask[2].
TEST_F(TargetTest, ColorTargetCountsThroughTheColourMask) {
    profile->countOfEachTargetCount = {0, 0, 10, 0, 0, 0};
    session->colorMask = {3, 0, 4, 5, 1, 2};
    Run(session->ColorSession());
    EXPECT_EQ(session->countOfEachTargetCount, (std::array<int, 6>{0, 0, 0, 0, 10, 0}));

    session->countOfEachTargetCount[4] = 1;
    OneQuietCheck();
    EXPECT_FALSE(session->reachedTheTarget);
    // Chips of colours the level does not ask for drive their counts below 0: no matter.
    session->countOfEachTargetCount[0] = -7;
    session->countOfEachTargetCount[4] = -2;
    OneQuietCheck();
    EXPECT_TRUE(session->reachedTheTarget);
    OneQuietCheck();
    EXPECT_TRUE(session->targetRoutineIsOver);
}

TEST_F(TargetTest, ColorLevelIsLostWhenTheLimitRunsOutFirst) {
    profile->countOfEachTargetCount = {5, 0, 0, 0, 0, 0};
    session->colorMask = {1, 2, 3, 4, 5, 0};
    Run(session->ColorSession());
    session->outOfLimit = true;
    OneQuietCheck();
    EXPECT_FALSE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

// Three sugar drops on 30 moves: the first is ordered at once, the second at 24 moves left or
// fewer, the third at 18 or fewer; the level is won once all three are down.
TEST_F(TargetTest, SugarDropsAreOrderedAsTheMovesRunDown) {
    profile->limitation = Limitation::Moves;
    profile->moveCount = 30;
    profile->targetSugarDropsCount = 3;
    session->movesCount = 30;
    Run(session->SugarDropSession());
    EXPECT_EQ(session->targetSugarDropsCount, 3);
    EXPECT_EQ(session->creatingSugarTask, 1);

    struct Step {
        int moves;
        int ordered;
    };
    for (Step s : {Step{25, 1}, Step{24, 2}, Step{19, 2}, Step{18, 3}, Step{2, 3}}) {
        session->movesCount = s.moves;
        OneQuietCheck();
        EXPECT_EQ(session->creatingSugarTask, s.ordered) << s.moves << " moves left";
    }
    session->targetSugarDropsCount = 1;
    OneQuietCheck();
    EXPECT_FALSE(session->targetRoutineIsOver);
    session->targetSugarDropsCount = 0;
    OneQuietCheck();
    EXPECT_TRUE(session->reachedTheTarget);
    EXPECT_TRUE(session->targetRoutineIsOver);
}

// At most one order per quiet check, even when the moves have dropped past several thresholds.
TEST_F(TargetTest, SugarDropsOnATimeLevelOneOrderPerCheck) {
    profile->limitation = Limitation::Time;
    profile->duraction = 100;
    profile->targetSugarDropsCount = 2;
    session->timeLeft = 10;
    Run(session->SugarDropSession());
    EXPECT_EQ(session->creatingSugarTask, 1);
    OneQuietCheck();
    EXPECT_EQ(session->creatingSugarTask, 2);
}

}  // namespace
