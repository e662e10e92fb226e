/*
 * Checks how a chip moves on the board and the rules for matching, scoring and removing it. Most
 * tests draw a small board, put a chip into a state by hand or by a call, advance frames with Step
 * and then read the chip together with the session's shared counters. Those counters tie the cases
 * together: gravity counts chips in motion, matching counts destructions in progress, and each
 * share taken has to be given back. Checks made without a Step in between show that an effect
 * happens within the call itself. The last group covers a task that sleeps until the event count
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/session_fixture.h"

using host::Vector3;
using session_test::SessionFixture;

namespace {

// Length of one frame in seconds; the expected speeds and distances below assume that each Step
// advances exactly this much.
constexpr float kDt = 1.0f / 60.0f;

class ChipMotionTest : public SessionFixture {
protected:
    // A single column of `cells` empty cells.
    void Column(int cells) { Draw(std::vector<std::string>(static_cast<std::size_t>(cells), "_")); }
    Vector3 Cell(int x, int y) const { return S(x, y)->sceneObject()->position(); }
};

// A new chip starts at its creation speed, gains 10 units per second each second up to 8, never
// passes its cell, and reports its arrival in the frame after it was snapped onto it.
TEST_F(ChipMotionTest, FallAcceleratesToTheLimitAndSnapsOntoTheCell) {
    Column(8);
    const Vector3 target = Cell(0, 0);
    // The chip belongs to the bottom cell from the start, but its object is placed at the top one,
    // so it has seven cells to fall.
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(0, 7), 0);
    ASSERT_EQ(session->gravity, 1);

    // Follows the speed independently of the chip: 1 + 10/60 = 1.167 after the first frame, and 8
    // after 42 frames, since 42 * 10/60 = 7.
    float expected = 1;
    bool snapped = false;
    // The limit of 200 frames ends the loop for a chip that never arrives; the check on move after
    // the loop then fails.
    for (int frame = 0; frame < 200 && chip->move; ++frame) {
        Step();
        const float y = chip->sceneObject()->position().y;
        ASSERT_GE(y, target.y) << "overshot in frame " << frame;
        // Has to come before the speed checks: arriving sets velocity to 0, which would not agree
        // with expected.
        if (!chip->move) break;
        // Reached only if the chip stood on its cell one frame ago and still claims to move.
        if (snapped) FAIL() << "still moving a frame after it reached its cell";
        expected = std::min(expected + 10 * kDt, 8.0f);
        EXPECT_NEAR(chip->velocity, expected, 1e-4f) << "frame " << frame;
        EXPECT_EQ(session->gravity, 1);
        // An exact comparison, because the last step must put the chip on the cell itself and not
        // merely near it.
        snapped = chip->sceneObject()->position() == target;
    }
    EXPECT_TRUE(snapped);
    EXPECT_FLOAT_EQ(expected, 8.0f);  // 4.9 units of fall are enough to reach the limit
    EXPECT_FALSE(chip->move);
    EXPECT_EQ(chip->velocity, 0);
    EXPECT_FLOAT_EQ(chip->sceneObject()->position().x, target.x);
    EXPECT_FLOAT_EQ(chip->sceneObject()->position().y, target.y);
    EXPECT_EQ(session->gravity, 0);
    // Arriving stamps the chip with the session's latest movement number, so the chip that landed
    // last holds the highest one.
    EXPECT_EQ(chip->movementID, session->lastMovementId);
    EXPECT_GT(chip->movementID, 0);
}

// A chip created on its cell arrives in its first frame: counted, then given back and stamped.
TEST_F(ChipMotionTest, AChipCreatedOnItsCellArrivesInItsFirstFrame) {
    Column(2);
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(0, 0), 1);
    EXPECT_TRUE(chip->move);
    EXPECT_EQ(session->gravity, 1);
    Step();
    EXPECT_FALSE(chip->move);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(chip->movementID, 1);
}

// A fall from rest starts at 2 units per second.
TEST_F(ChipMotionTest, AFallFromRestStartsAtTwo) {
    Column(3);
    Chip* chip = fa->GetNewSimpleChip(0, 2, Cell(0, 2), 0);
    Freeze();
    Step();
    ASSERT_FALSE(chip->move);
    // Gives the resting chip a cell two rows below; its object has not moved yet, and that gap is
    // what starts the fall.
    S(0, 0)->SetChip(chip);
    Step();
    EXPECT_TRUE(chip->move);
    // One frame of acceleration is already included: 2 + 10/60 = 2.167.
    EXPECT_NEAR(chip->velocity, 2 + 10 * kDt, 1e-5f);
    EXPECT_EQ(session->gravity, 1);
}

// Off in both axes, the chip moves diagonally at its full speed.
TEST_F(ChipMotionTest, ADiagonalStepHasTheFullSpeed) {
    Draw({"__", "__"}, true);
    // Held by cell (0, 0) but placed at (1, 1), so it is equally far off in x and y.
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(1, 1), 0);
    const Vector3 before = chip->sceneObject()->position();
    Step();
    const Vector3 step = chip->sceneObject()->position() - before;
    // The speed applies to the whole step, not to each axis: moving equally in both, each axis
    // gets about 0.71 of it.
    EXPECT_NEAR(step.Magnitude(), chip->velocity * kDt, 1e-5f);
    EXPECT_NEAR(step.x, step.y, 1e-6f);
    EXPECT_LT(step.x, 0);
}

// Two ways for a chip to leave while falling: destroying its object gives the share back by the
// next frame, while HideChip does so before it returns.
TEST_F(ChipMotionTest, AChipDestroyedInFlightGivesItsGravityBack) {
    Column(4);
    Chip* falling = fa->GetNewSimpleChip(0, 0, Cell(0, 3), 0);
    Chip* hidden = fa->GetNewSimpleChip(0, 1, Cell(0, 3), 1);
    Step();
    ASSERT_EQ(session->gravity, 2);
    host::SceneObject::Destroy(falling->sceneObject());
    Step();
    EXPECT_EQ(session->gravity, 1);
    hidden->HideChip();
    EXPECT_EQ(session->gravity, 0);
}

// A knock moves the chip off its cell and springs it back exactly onto it; it counts as moving
// meanwhile and takes no new movement stamp.
TEST_F(ChipMotionTest, AKnockSpringsBackOntoTheCell) {
    Column(1);
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(0, 0), 0);
    Step();
    const int stamp = chip->movementID;
    chip->Knock({4, 2, 0});
    Step();
    EXPECT_TRUE(chip->move);
    EXPECT_EQ(session->gravity, 1);
    EXPECT_NE(chip->sceneObject()->position(), Cell(0, 0));
    // Tracks the widest swing, so that a chip which hardly left its cell cannot pass as having
    // sprung back.
    float farthest = 0;
    for (int i = 0; i < 600 && chip->move; ++i) {
        Step();
        farthest = std::max(farthest, Vector3::Distance(chip->sceneObject()->position(), Cell(0, 0)));
    }
    EXPECT_FALSE(chip->move);
    EXPECT_GT(farthest, 0.05f);
    EXPECT_EQ(chip->impulse, Vector3::Zero());
    EXPECT_EQ(chip->impulsParent.z, -1);
    EXPECT_FLOAT_EQ(chip->sceneObject()->position().x, Cell(0, 0).x);
    EXPECT_FLOAT_EQ(chip->sceneObject()->position().y, Cell(0, 0).y);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(chip->movementID, stamp);
}

// With no cell to spring back to, the impulse is kept whole and the chip stays where it is,
// however many frames pass.
TEST_F(ChipMotionTest, AKnockWithoutAHolderWaitsForOne) {
    Column(1);
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(0, 0), 0);
    Step();
    chip->ParentRemove();
    chip->Knock({4, 0, 0});
    const Vector3 at = chip->sceneObject()->position();
    Step(5);
    EXPECT_EQ(chip->impulse, (Vector3{4, 0, 0}));
    EXPECT_EQ(chip->sceneObject()->position(), at);
}

// A stopped board freezes the fall without ending it: the chip keeps its share of gravity and goes
// on once isPlaying is true again.
TEST_F(ChipMotionTest, NothingMovesWhileTheBoardIsNotLive) {
    Column(3);
    Chip* chip = fa->GetNewSimpleChip(0, 0, Cell(0, 2), 0);
    session->isPlaying = false;
    Step(10);
    EXPECT_EQ(chip->sceneObject()->position(), Cell(0, 2));
    EXPECT_EQ(session->gravity, 1);
    session->isPlaying = true;
    Step();
    EXPECT_NE(chip->sceneObject()->position(), Cell(0, 2));
}

// A destruction in progress keeps resting chips from starting to fall; chips in flight go on.
TEST_F(ChipMotionTest, MatchingHoldsRestingChipsButNotFallingOnes) {
    Draw({"_", "_", "_", "_"}, true);
    Chip* resting = fa->GetNewSimpleChip(0, 3, Cell(0, 3), 0);
    Step();
    ASSERT_FALSE(resting->move);
    // Set by hand in place of a real destruction, so the test decides when it ends.
    session->matching = 1;
    S(0, 1)->SetChip(resting);
    Step(5);
    EXPECT_EQ(resting->sceneObject()->position(), Cell(0, 3));

    // A chip in flight keeps falling, and the gate is open while it does; the resting chip still
    // waits for the destruction to end.
    Chip* falling = fa->GetNewSimpleChip(0, 0, Cell(0, 2), 1);
    Step(3);
    EXPECT_NE(falling->sceneObject()->position(), Cell(0, 2));
    EXPECT_EQ(resting->sceneObject()->position(), Cell(0, 3));
    session->matching = 0;
    Step();
    EXPECT_TRUE(resting->move);
}

class ChipRulesTest : public SessionFixture {};

struct PotencialCase {
    int powerId;
    int weight;
};

TEST_F(ChipRulesTest, PotentialOfEachPowerIndex) {
    // Only indexes 0 to 3 carry a weight; one past either end gives 0.
    const PotencialCase cases[] = {{0, 1}, {1, 7}, {2, 12}, {3, 30}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(Chip::GetPotencial(c.powerId), c.weight) << c.powerId;
}

struct ScoreCase {
    int id;
    float s;
    int points;
};

// Ids 0 to 5 are the colours, so -1 and 6 score nothing and show no bubble. For a coloured chip,
// 7/3 gives 23.33 and scores 23.
TEST_F(ChipRulesTest, SetScoreRoundsTenTimesTheValueForColouredChipsOnly) {
    Draw({"0"}, true);
    Chip* chip = ChipAt(0, 0);
    const ScoreCase cases[] = {
        {0, 0.5f, 5}, {5, 1.0f, 10}, {2, 1.0f / 3.0f, 3}, {1, 0.8f, 8}, {3, 7.0f / 3.0f, 23}, {-1, 1.0f, 0}, {6, 1.0f, 0},
    };
    for (const auto& c : cases) {
        chip->id = c.id;
        const int before = session->score;
        // No frame runs between the rows, so bubbles of earlier rows may still be there; the test
        // therefore compares the growth in their number.
        const std::size_t bubbles = host::Scene::FindAll<ScoreBubble>().size();
        chip->SetScore(c.s);
        EXPECT_EQ(session->score - before, c.points) << "id " << c.id << " s " << c.s;
        const std::vector<ScoreBubble*> now = host::Scene::FindAll<ScoreBubble>();
        if (c.points == 0) {
            EXPECT_EQ(now.size(), bubbles) << "id " << c.id;
        } else {
            ASSERT_EQ(now.size(), bubbles + 1) << "id " << c.id;
            // Relies on FindAll listing the newest bubble last.
            EXPECT_EQ(now.back()->score, c.points);
            EXPECT_EQ(now.back()->colorID, c.id);
            EXPECT_EQ(now.back()->sceneObject()->position(), chip->sceneObject()->position());
        }
    }
}

struct MatchableCase {
    std::string name;
    bool anythingMoves;
    bool emptyLitNeighbour;
    bool destroing;
    int id;
    bool matchable;
};

// A resting chip beside an empty cell; the board is still or something else is said to move.
class MatchableTest : public SessionFixture, public ::testing::WithParamInterface<MatchableCase> {};

TEST_P(MatchableTest, Table) {
    const MatchableCase& c = GetParam();
    Draw({"0_"}, true);
    Chip* chip = ChipAt(0, 0);
    Slot* neighbour = S(1, 0);
    neighbour->gravity = true;
    // The neighbour holds no chip in any row; only its shadow flag decides whether it counts as
    // lit.
    neighbour->slotGravity->shadow = !c.emptyLitNeighbour;
    chip->destroing = c.destroing;
    chip->id = c.id;
    // The count is faked, with no chip really falling, and is put back to 0 after the check.
    session->gravity = c.anythingMoves ? 1 : 0;
    EXPECT_EQ(chip->IsMatcheble(), c.matchable);
    session->gravity = 0;
}

// The second and fourth rows differ only in whether something moves: an empty lit neighbour rules
// the chip out only while the gravity count is above 0.
INSTANTIATE_TEST_SUITE_P(
    Chip, MatchableTest,
    ::testing::Values(MatchableCase{"RestingOnAStillBoard", false, false, false, 0, true},
                      MatchableCase{"EmptyLitNeighbourOnAStillBoard", false, true, false, 0, true},
                      MatchableCase{"RestingWhileOthersFall", true, false, false, 0, true},
                      MatchableCase{"EmptyLitNeighbourWhileOthersFall", true, true, false, 0, false},
                      MatchableCase{"BeingDestroyed", false, false, true, 0, false},
                      MatchableCase{"NoColour", false, false, false, -1, false}),
    [](const ::testing::TestParamInfo<MatchableCase>& p) { return p.param.name; });

TEST_F(ChipRulesTest, AMovingChipIsNotMatchableWhileAnythingMoves) {
    Draw({"0", "_"}, true);
    Chip* chip = ChipAt(0, 1);
    S(0, 0)->SetChip(chip);
    chip->move = true;
    session->gravity = 1;
    EXPECT_FALSE(chip->IsMatcheble());
    session->gravity = 0;
    // The chip's own move flag is still true here; with the gravity count at 0 it no longer
    // prevents a match.
    EXPECT_TRUE(chip->IsMatcheble());
}

TEST_F(ChipRulesTest, DestroyCountsTheColourTargetAndStartsTheKindsTask) {
    Draw({"2"}, true);
    Chip* chip = ChipAt(0, 0);
    session->countOfEachTargetCount[2] = 4;
    chip->DestroyChip();
    EXPECT_TRUE(chip->destroing);
    EXPECT_EQ(session->countOfEachTargetCount[2], 3);
    EXPECT_EQ(session->matching, 1);
    // Once destroing is set, further calls do nothing: the target stays at 3 instead of dropping
    // to 2, and matching is not taken twice.
    chip->DestroyChip();
    chip->HideChip();
    EXPECT_EQ(session->countOfEachTargetCount[2], 3);
    EXPECT_EQ(session->matching, 1);
}

TEST_F(ChipRulesTest, AChipThatIsNotDestroyableIgnoresDestroy) {
    Draw({"0"}, true);
    Chip* chip = ChipAt(0, 0);
    chip->destroyable = false;
    chip->DestroyChip();
    EXPECT_FALSE(chip->destroing);
    EXPECT_EQ(session->matching, 0);
}

// On a cell with a blocker the blocker takes the hit and the chip stays as it was.
TEST_F(ChipRulesTest, DestroyOnABlockedCellHitsTheBlockerInstead) {
    // Has to be set before Draw, which builds the board from the changed profile.
    extra = [](LevelProfile& p) { p.block[LevelProfile::Index(0, 0)] = 5; };
    Draw({"1"});
    Chip* chip = ChipAt(0, 0);
    ASSERT_NE(S(0, 0)->block.Get(), nullptr);
    session->countOfEachTargetCount[1] = 2;
    chip->DestroyChip();
    EXPECT_FALSE(chip->destroing);
    EXPECT_EQ(session->countOfEachTargetCount[1], 2);
    EXPECT_EQ(S(0, 0)->block.Get(), nullptr);
    EXPECT_EQ(ChipAt(0, 0), chip);
}

TEST_F(ChipRulesTest, HideRemovesTheChipAtOnceAndCountsItOnce) {
    Draw({"4", "."}, true);
    // A Ref reads as null once its object is gone, so it can be checked after HideChip, where a
    // raw pointer would dangle.
    host::Ref<Chip> chip = ChipAt(0, 1);
    session->countOfEachTargetCount[4] = 1;
    chip->HideChip();
    EXPECT_EQ(chip.Get(), nullptr);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(session->countOfEachTargetCount[4], 0);
}

TEST_F(ChipRulesTest, SwapAsksTheAnimatorForTheLinkedNeighbour) {
    Draw({"01"}, true);
    Chip* a = ChipAt(0, 0);
    // On a board of one row and two cells, the left chip has a neighbour only on its right; the
    // other directions must not start a swap.
    a->Swap(Side::Left);  // no cell there
    a->Swap(Side::Top);
    EXPECT_EQ(session->animate, 0);
    a->Swap(Side::Right);
    EXPECT_EQ(session->animate, 1);
    EXPECT_TRUE(animation->swaping);
}

// The flash sleeps until the session's event count moves: every way the count (or the session
// it is read from) changes must end it.
struct FlashEndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the rows below cannot capture anything and get
    // the session as an argument.
    void (*change)(SessionAssistant& session);
};

class FlashEndTest : public SessionFixture, public ::testing::WithParamInterface<FlashEndCase> {};

TEST_P(FlashEndTest, FlashingEndsWhenTheEventCounterMovesOn) {
    Draw({"0"}, true);
    // Takes the count off its starting value, so that returning to that value would be a change
    // too.
    session->EventCounter();
    Chip* chip = ChipAt(0, 0);
    // The task is given the current count, so it has nothing to end it until the row's change is
    // made.
    host::TaskRef flash = chip->StartTask(chip->FlashingUntil(session->eventCount));
    Step(3);
    // Shows that the flash was still alive just before the change; otherwise one that ended by
    // itself would pass the last check.
    EXPECT_TRUE(flash.IsRunning());
    GetParam().change(*session);
    // The session_gone row has destroyed the session by now, so from here on the test body reads
    // only the task handle.
    Step(3);
    EXPECT_FALSE(flash.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FlashEndTest,
    ::testing::Values(FlashEndCase{"event_counted", [](SessionAssistant& s) { s.EventCounter(); }},
                      FlashEndCase{"session_reset", [](SessionAssistant&) { SessionAssistant::Reset(); }},
                      FlashEndCase{"session_gone", [](SessionAssistant& s) { host::Behaviour::Destroy(&s); }}),
    [](const ::testing::TestParamInfo<FlashEndCase>& row) { return std::string(row.param.name); });

}  // namespace
