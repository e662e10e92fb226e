/*
 * Runs MovesLimitation or TimeLimitation alone on a drawn board and changes the session's counters
 * from outside while the frames are stepped. Over() only says that the task has ended; outOfLimit
 * says whether the limit itself ran out. The power-ups still standing show whether the end of the
 * limit set them off.
 */
#include <gtest/gtest.h>

#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

class LimitTest : public TargetsFixture {
protected:
    bool Over() const { return session->limitationRoutineIsOver; }
    int Powerups() const { return static_cast<int>(session->FindPowerups().size()); }
};

TEST_F(LimitTest, MovesLimitEndsAQuietSecondAfterTheLastMove) {
    Draw({"0123"}, true);
    profile->limitation = Limitation::Moves;
    session->movesCount = 2;
    Run(session->MovesLimitation());
    // Three still seconds outlast the wait that follows the last move, so only the two moves in
    // hand keep the task going here.
    StepSeconds(3);
    EXPECT_FALSE(Over());
    EXPECT_FALSE(session->outOfLimit);

    session->movesCount = 0;
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_TRUE(session->outOfLimit);
    // No rewarded video is ready: no offer.
    EXPECT_NE(Page(), "NoMoreMoves");
    EXPECT_FALSE(session->wait);
}

TEST_F(LimitTest, MovesLimitSetsOffThePowerupsLeftWhenTheTargetIsOpen) {
    Draw({"0a1c2"}, true);
    ASSERT_EQ(Powerups(), 2);
    // The task has to start with a move in hand: started at 0 it ends without setting anything
    // off, as NoMovesFromTheStart shows.
    session->movesCount = 1;
    Run(session->MovesLimitation());
    session->movesCount = 0;
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 20));
    EXPECT_EQ(Powerups(), 0);
    EXPECT_TRUE(session->outOfLimit);
}

TEST_F(LimitTest, MovesLimitKeepsThePowerupsWhenTheTargetIsMet) {
    Draw({"0a1c2"}, true);
    // The only difference from the test above: with the target met, both bombs stay on the board.
    session->reachedTheTarget = true;
    session->movesCount = 1;
    Run(session->MovesLimitation());
    session->movesCount = 0;
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 20));
    EXPECT_EQ(Powerups(), 2);
    EXPECT_TRUE(session->outOfLimit);
}

// A level that starts without moves is over at once, with nothing set off.
TEST_F(LimitTest, NoMovesFromTheStart) {
    Draw({"0a1"}, true);
    session->movesCount = 0;
    Run(session->MovesLimitation());
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 5));
    EXPECT_TRUE(session->outOfLimit);
    EXPECT_EQ(Powerups(), 1);
}

TEST_F(LimitTest, MovesLimitGoesOnAfterExtraMoves) {
    Draw({"0123"}, true);
    session->movesCount = 1;
    Run(session->MovesLimitation());
    StepSeconds(0.5);
    session->movesCount = 0;
    session->AddExtraMoves();  // a video arriving just in time
    EXPECT_EQ(session->movesCount, 5);
    // Long enough for the task to have ended if it had held on to the 0 it might have seen.
    StepSeconds(3);
    EXPECT_FALSE(Over());
}

TEST_F(LimitTest, TimeLimitRunsDownAndEndsWhenTheClockPassesZero) {
    Draw({"0a1"}, true);
    profile->limitation = Limitation::Time;
    session->timeLeft = 0.55f;
    Run(session->TimeLimitation());
    EXPECT_FLOAT_EQ(session->timeLeft, 0.45f);  // the first step is taken at once
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_TRUE(session->outOfLimit);
    EXPECT_LE(session->timeLeft, 0.0f);
    // Steps of 0.1 lead from 0.55 through 0.05 to about -0.05, so the overshoot stays below one
    // step.
    EXPECT_GT(session->timeLeft, -0.1f);
    EXPECT_EQ(Powerups(), 0);  // the bomb left went off
    EXPECT_NE(Page(), "NoMoreMoves");
}

TEST_F(LimitTest, TimeLimitStandsStillWhileTheGameClockIsStopped) {
    profile->limitation = Limitation::Time;
    session->timeLeft = 2;
    host::Clock::SetTimeScale(0);
    Run(session->TimeLimitation());
    StepSeconds(5);
    // Only the step taken at the start, 2 - 0.1, got through.
    EXPECT_FLOAT_EQ(session->timeLeft, 1.9f);
    host::Clock::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_LT(session->timeLeft, 1.1f);
    EXPECT_FALSE(Over());
}

TEST_F(LimitTest, TimeLimitStopsWithoutRunningOutWhenTheTargetTaskIsOver) {
    profile->limitation = Limitation::Time;
    session->timeLeft = 50;
    Run(session->TimeLimitation());
    StepSeconds(1);
    session->targetRoutineIsOver = true;
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 5));
    EXPECT_FALSE(session->outOfLimit);
    // About one second of 50 is gone, so the flag ended the task and not the clock.
    EXPECT_GT(session->timeLeft, 40);
}

}  // namespace
