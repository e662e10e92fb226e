#include <gtest/gtest.h>

#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

class HintTest : public TargetsFixture {
protected:
    // One move on the board: the 1 of (0, 0) swaps with the 0 of (1, 0), which completes the
    // column of 0s above (0, 0).
    void OneMoveBoard() { Draw({"02", "03", "10"}, true); }
    // What a player's swap does to the board: a short animation, then one board event.
    void BoardEvent() {
        session->animate += 1;
        StepSeconds(0.2);
        session->animate -= 1;
        session->EventCounter();
    }
    bool HintShown() const { return !DebugPanel::Get("Session", "Moves count").empty(); }
};

TEST_F(HintTest, FlashesTheLineAndTheChipThatWouldMoveInButNotTheCentre) {
    OneMoveBoard();
    session->ShowHint();
    EXPECT_TRUE(Flashing(0, 1));
    EXPECT_TRUE(Flashing(0, 2));
    EXPECT_TRUE(Flashing(1, 0));  // the 0 that would move into the centre
    EXPECT_FALSE(Flashing(0, 0)); // the centre: its chip would move away
    EXPECT_EQ(FlashingCount(), 3);
    EXPECT_EQ(DebugPanel::Get("Session", "Moves count"), "1");

    // The flash ends by itself once something happens on the board.
    session->EventCounter();
    StepSeconds(1);
    EXPECT_EQ(FlashingCount(), 0);
}

TEST_F(HintTest, NothingWhileTheBoardIsNotLive) {
    OneMoveBoard();
    session->isPlaying = false;
    session->ShowHint();
    EXPECT_EQ(FlashingCount(), 0);
    EXPECT_FALSE(HintShown());
}

TEST_F(HintTest, ASwapOfTwoPowerupsShowsNothing) {
    Draw({"ab"}, true);
    session->ShowHint();
    EXPECT_EQ(DebugPanel::Get("Session", "Moves count"), "1");
    EXPECT_EQ(FlashingCount(), 0);
}

TEST_F(HintTest, FirstHintAfterFiveQuietSecondsThenNoneUntilTheNextBoardEvent) {
    OneMoveBoard();
    Run(session->ShowingHintRoutine());

    StepSeconds(4.8);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(FlashingCount(), 0);
    StepSeconds(0.4);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(FlashingCount(), 3);

    // The player does nothing: no second hint.
    DebugPanel::Clear();
    StepSeconds(12);
    EXPECT_FALSE(HintShown());

    // A board event starts the five seconds afresh.
    BoardEvent();
    StepSeconds(4.8);
    EXPECT_FALSE(HintShown());
    StepSeconds(0.4);
    EXPECT_TRUE(HintShown());
}

TEST_F(HintTest, ABusyBoardHoldsTheHintBack) {
    OneMoveBoard();
    Run(session->ShowingHintRoutine());
    StepSeconds(3);
    // Something is being destroyed for a while: the quiet count starts again after it.
    session->matching += 1;
    StepSeconds(3);
    session->matching -= 1;
    StepSeconds(4.8);
    EXPECT_FALSE(HintShown());
    StepSeconds(0.4);
    EXPECT_TRUE(HintShown());
}

}  // namespace
