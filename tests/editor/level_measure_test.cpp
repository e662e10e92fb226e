/*
 * Checks how a batch of plays is turned into a win rate, star scores and score list, and then the
 * measure that gathers such plays in worker processes. MeasureResult is tested on made-up plays
 * whose figures can be worked out by hand. LevelMeasure is tested by running the game binary:
 * Start launches the work, Poll moves it on, and result is read once Running turns false.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "editor/level_measure.h"

namespace {

// Wins score 1000, 1100 and so on, losses 0, 50 and so on. The first half of the wins get one
// star, the last two three and the rest two: for 20 wins that is 10, 8 and 2.
std::vector<MeasuredPlay> Plays(int wins, int losses) {
    std::vector<MeasuredPlay> plays;
    for (int i = 0; i < wins; ++i) plays.push_back({true, 1000 + 100 * i, i < wins / 2 ? 1 : (i < wins - 2 ? 2 : 3)});
    for (int i = 0; i < losses; ++i) plays.push_back({false, 50 * i, 0});
    return plays;
}

struct IntervalCase {
    int wins, losses;
    double low, high;  // the 95% Wilson interval, to three places
};

class MeasureIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(MeasureIntervalTest, TheWinRateComesWithItsWilsonInterval) {
    const IntervalCase c = GetParam();
    const LevelMeasure::Result r = MeasureResult(Plays(c.wins, c.losses), false, 100);
    EXPECT_EQ(r.plays, c.wins + c.losses);
    EXPECT_EQ(r.wins, c.wins);
    // Half a unit in the third decimal place, to match the rounding of the table. Ten wins out of
    // ten give a lower bound of 10 / (10 + 1.96 * 1.96), about 0.7225.
    EXPECT_NEAR(r.winLow, c.low, 5e-4);
    EXPECT_NEAR(r.winHigh, c.high, 5e-4);
    EXPECT_LE(r.winLow, r.winRate);
    EXPECT_GE(r.winHigh, r.winRate);
}

INSTANTIATE_TEST_SUITE_P(Plays, MeasureIntervalTest,
                         ::testing::Values(IntervalCase{50, 50, 0.404, 0.596}, IntervalCase{10, 0, 0.722, 1.0},
                                           IntervalCase{0, 10, 0.0, 0.278}, IntervalCase{1, 19, 0.009, 0.236}));

// One star with a win, two with the median win, three with what one win in ten reaches.
TEST(MeasureResultTest, ProposedStarsRiseFromTheWinsScores) {
    const LevelMeasure::Result r = MeasureResult(Plays(20, 10), false, 100);
    EXPECT_EQ(r.first, 1000);
    // The wins run from 1000 to 2900. With an even count the upper of the two middle scores is the
    // one expected: 2000, not the mean of 1950.
    EXPECT_EQ(r.second, 2000);
    EXPECT_EQ(r.third, 2700);
    EXPECT_DOUBLE_EQ(r.starShares[0] + r.starShares[1] + r.starShares[2] + r.starShares[3], 1.0);
    // Plays puts the wins first and ends on a loss of 450, so a lowest score in front and the
    // highest at the back show that the list was reordered.
    EXPECT_EQ(r.scores.front(), 0);
    EXPECT_EQ(r.scores.back(), 2900);
}

TEST(MeasureResultTest, AScoreLevelKeepsItsTargetAndTheStarsStayInOrder) {
    // No win at all, every play scoring alike: the stars still rise by a step each.
    std::vector<MeasuredPlay> plays(8, MeasuredPlay{false, 40, 0});
    const LevelMeasure::Result r = MeasureResult(plays, true, 500);
    // For a Score level the first star is the given target of 500, whatever was scored. The other
    // two would fall to 40 with these plays, so they are lifted by 10 each.
    EXPECT_EQ(r.first, 500);
    EXPECT_EQ(r.second, 510);
    EXPECT_EQ(r.third, 520);
    // An empty batch must give a result too, with no plays to divide by.
    EXPECT_EQ(MeasureResult({}, false, 100).plays, 0);
}

}  // namespace

namespace {

// The measure runs in worker processes while the caller goes on; polling shows it advance.
TEST(LevelMeasureTest, WorkersPlayTheLevelInTheBackgroundUntilEveryPlayIsIn) {
    LevelMeasure measure;
    std::string error;
    const std::string level = "{\"width\": 5, \"height\": 5, \"chipCount\": 4, \"moveCount\": 5}\n";
    ASSERT_TRUE(measure.Start(level, CHIPFALL_SOURCE_DATA_DIR, 16, true, 100, error, CHIPFALL_BINARY)) << error;
    EXPECT_TRUE(measure.Running());
    double seen = 0;
    while (measure.Running()) {
        measure.Poll();
        // Progress may stand still between two polls but must not go back.
        EXPECT_GE(measure.Progress(), seen);
        seen = measure.Progress();
        // A pause of 20 ms leaves the processor to the workers instead of polling without a break.
        usleep(20000);
    }
    ASSERT_TRUE(measure.result) << measure.error;
    EXPECT_EQ(measure.result->plays, 16);
    EXPECT_EQ(measure.result->scores.size(), 16u);
    EXPECT_EQ(measure.result->first, 100) << "a Score level keeps its target";
}

TEST(LevelMeasureTest, ACancelledMeasureLeavesNoResult) {
    LevelMeasure measure;
    std::string error;
    ASSERT_TRUE(measure.Start("{\"width\": 6, \"height\": 6}\n", CHIPFALL_SOURCE_DATA_DIR, 64, true, 100, error,
                              CHIPFALL_BINARY));
    // Follows Start with no Poll between, and the measure must count as stopped at once, without a
    // further poll to notice it.
    measure.Cancel();
    EXPECT_FALSE(measure.Running());
    EXPECT_FALSE(measure.result);
}

}  // namespace
