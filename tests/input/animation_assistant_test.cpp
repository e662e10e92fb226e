/*
 * Plays chip swaps, blasts and teleports on a small live board and checks what each leaves behind
 * in cells, positions and session counters. A test usually starts an action through the animation
 * assistant, steps frames, and compares the board once swaping has dropped. The animate counter is
 * held while a swap plays and must return to 0 however the swap ends, even when a chip, the
 * assistant or the session goes away midway. Tables of cases drive the chips taken mid-swap and
 * the refused swaps. Expected values build on a start of 10 moves and movement stamp 0.
 */
#include <cmath>
#include <functional>
#include <string>

#include "host/trail_renderer.h"
#include "../support/input_board_fixture.h"

using host::Vector3;

namespace {

class SwapAnimationTest : public InputBoardFixture {};

// Board (y up): row 0 is 0 1 0 0, so swapping (0,0) with (1,0) lines up three 0s; swapping
// (1,0) with (1,1) above it matches nothing.

TEST_F(SwapAnimationTest, StandingSwapSpendsAMoveAndRaisesSwapEvent) {
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    // Stamps are compared relative to this value, so it has to be read before the swap hands out
    // new ones.
    const int lastId = session->lastMovementId;
    animation->SwapTwoItem(a, b);
    EXPECT_TRUE(animation->swaping);
    // The swap takes its 1 inside the call, before any frame is stepped, so the board is already
    // held when SwapTwoItem returns.
    EXPECT_EQ(session->animate, 1);
    StepUntilSwapEnds();

    EXPECT_EQ(ChipAt(1, 0), a);
    EXPECT_EQ(ChipAt(0, 0), b);
    EXPECT_EQ(a->sceneObject()->position(), CellPos(1, 0));
    EXPECT_EQ(b->sceneObject()->position(), CellPos(0, 0));
    EXPECT_EQ(session->movesCount, 9);
    EXPECT_EQ(session->swapEvent, 1);
    EXPECT_EQ(session->eventCount, 1);
    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(animation->swaping);
    EXPECT_FALSE(session->firstChipGeneration);
    // The moved chip is stamped first and its partner second, so the order of the arguments
    // decides which chip gets the higher number.
    EXPECT_EQ(a->movementID, lastId + 1);
    EXPECT_EQ(b->movementID, lastId + 2);
}

// Plays both legs: the chips trade cells, no match is found, and they trade back. The end state
// must equal the start in cells, slots and positions, while the stamps and eventCount keep a trace
// of the attempt.
TEST_F(SwapAnimationTest, SwingBackOnNoMatchCostsNoMoveButCountsAnEvent) {
    Chip* a = ChipAt(1, 0);
    Chip* b = ChipAt(1, 1);
    const int lastId = session->lastMovementId;
    animation->SwapTwoItem(a, b);
    StepUntilSwapEnds();

    EXPECT_EQ(ChipAt(1, 0), a);
    EXPECT_EQ(ChipAt(1, 1), b);
    // The link between chip and slot runs both ways. The cell's side is checked above and the
    // chip's side here, since an undo that restored only one would leave the two disagreeing.
    EXPECT_EQ(a->parentSlot.Get(), Cell(1, 0)->slotForChip.Get());
    EXPECT_EQ(a->sceneObject()->position(), CellPos(1, 0));
    EXPECT_EQ(b->sceneObject()->position(), CellPos(1, 1));
    EXPECT_EQ(session->movesCount, 10);
    EXPECT_EQ(session->swapEvent, 0);
    EXPECT_EQ(session->eventCount, 1);
    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(session->firstChipGeneration);
    // Stamped once at the end of the forward leg and again when the swap is undone.
    EXPECT_EQ(a->movementID, lastId + 3);
    // Each leg stamps the moved chip and then its partner: the forward leg gives +1 and +2, the
    // undo +3 and +4.
    EXPECT_EQ(b->movementID, lastId + 4);
}

TEST_F(SwapAnimationTest, ForceSwapKeepsASwapWithoutMatch) {
    // The same pair swings back when this flag is off. With it on, the missing match no longer
    // matters and the swap costs a move and raises swapEvent like a matching one.
    animation->forceSwap = true;
    Chip* a = ChipAt(1, 0);
    Chip* b = ChipAt(1, 1);
    animation->SwapTwoItem(a, b);
    StepUntilSwapEnds();
    EXPECT_EQ(ChipAt(1, 1), a);
    EXPECT_EQ(ChipAt(1, 0), b);
    EXPECT_EQ(session->movesCount, 9);
    EXPECT_EQ(session->swapEvent, 1);
}

TEST_F(SwapAnimationTest, TimeLevelSwapsWithNoMovesLeftAndStillCountsThemDown) {
    LevelProfile::main->limitation = Limitation::Time;
    // In a time level the move count is no limit, so 0 must not refuse the swap. It is still
    // counted down, from 0 to -1, so code that reads it has to cope with negative values there.
    session->movesCount = 0;
    animation->SwapTwoItem(ChipAt(0, 0), ChipAt(1, 0));
    StepUntilSwapEnds();
    EXPECT_EQ(session->swapEvent, 1);
    EXPECT_EQ(session->movesCount, -1);
}

// Follows the forward leg frame by frame. The pair matches, so there is no swing back, and the leg
// is over when a stands on b's old cell.
TEST_F(SwapAnimationTest, ArcPassesOnOppositeSidesAndEndsExactlyOnTheCells) {
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    const Vector3 posA = CellPos(0, 0);
    const Vector3 posB = CellPos(1, 0);
    animation->SwapTwoItem(a, b);
    float largest = 0;
    int legFrames = 0;
    // Comparing positions exactly is intended: the last frame has to put the chip on the cell
    // itself. The arc formula alone would miss it, because sin(3.14) is about 0.0016 and leaves a
    // height of about 0.0003. The swaping test ends the loop if the swap stops early.
    while (animation->swaping && a->sceneObject()->position() != posB) {
        const Vector3 pa = a->sceneObject()->position();
        const Vector3 pb = b->sceneObject()->position();
        // Progress is worked out from the x position rather than from elapsed time, so the height
        // check tests the shape of the arc apart from its speed. Halfway, t is 0.5 and the height
        // is sin(1.57) * 0.2, about 0.2.
        const float t = (pa.x - posA.x) / (posB.x - posA.x);
        // A horizontal swap bumps along y: a above the line, b below, by the same amount.
        EXPECT_NEAR(pa.y - posA.y, std::sin(3.14f * t) * 0.2f, 1e-4f);
        EXPECT_NEAR(pb.y - posA.y, -(pa.y - posA.y), 1e-4f);
        // What a has covered to the right, b has covered to the left, so both chips share one
        // progress value.
        EXPECT_NEAR(pb.x - posB.x, posA.x - pa.x, 1e-4f);
        largest = std::fmax(largest, pa.y - posA.y);
        Step();
        ++legFrames;
    }
    // With 12 frames in the leg, frame 6 falls on t = 0.5, so the sampled peak reaches the full
    // 0.2 within the tolerance.
    EXPECT_NEAR(largest, 0.2f, 1e-3f);
    EXPECT_EQ(legFrames, 12);  // 0.2 s at 60 frames a second
    EXPECT_EQ(a->sceneObject()->position(), posB);
    EXPECT_EQ(b->sceneObject()->position(), posA);
}

TEST_F(SwapAnimationTest, VerticalSwapBumpsSideways) {
    Chip* a = ChipAt(1, 0);
    Chip* b = ChipAt(1, 1);
    animation->SwapTwoItem(a, b);
    // The forward leg takes 12 frames, so 6 of them reach the top of the bump.
    Step(6);  // mid-way
    EXPECT_NEAR(a->sceneObject()->position().x - CellPos(1, 0).x, 0.2f, 1e-3f);
    // Both chips share a column, so the x of a's cell serves as the middle line for b as well.
    EXPECT_NEAR(b->sceneObject()->position().x - CellPos(1, 0).x, -0.2f, 1e-3f);
    // 6 + 12 makes 18 frames, which is 6 frames past the end of the 12-frame forward leg.
    Step(12);  // into the swing-back: the mirrored arc puts a on the other side
    EXPECT_LT(a->sceneObject()->position().x, CellPos(1, 0).x);
    StepUntilSwapEnds();
    EXPECT_EQ(a->sceneObject()->position(), CellPos(1, 0));
}

TEST_F(SwapAnimationTest, ASecondRequestWhileSwappingIsRefused) {
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    animation->SwapTwoItem(a, b);
    // This pair shares no chip with the first, so the refusal has to come from the running swap
    // and not from the chips themselves.
    animation->SwapTwoItem(ChipAt(2, 1), ChipAt(3, 1));
    // A refused request must not add its own 1; nothing would take it off again, and the board
    // would stay held after the first swap ended.
    EXPECT_EQ(session->animate, 1);
    StepUntilSwapEnds();
    EXPECT_EQ(session->movesCount, 9);
    EXPECT_EQ(ChipAt(2, 1)->sceneObject()->position(), CellPos(2, 1));
}

// The pair would have matched, but with a gone there is nothing to exchange: no move, no event,
// and b returns to its own cell.
TEST_F(SwapAnimationTest, ChipGoneMidSwapGivesEverythingBack) {
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    animation->SwapTwoItem(a, b);
    // 3 of the 12 frames of the forward leg, so the cells have not been exchanged yet when the
    // chip goes.
    Step(3);
    host::SceneObject::Destroy(a->sceneObject());
    StepUntilSwapEnds();
    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(animation->swaping);
    EXPECT_EQ(session->movesCount, 10);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(ChipAt(1, 0), b);
    EXPECT_EQ(b->sceneObject()->position(), CellPos(1, 0));
}

// A match still waiting for its pass can be resolved while a swap animates and take one of
// the two chips out of its cell: the swap must neither re-seat nor dereference that chip.
struct TakenMidSwap {
    const char* name;
    bool takeA;      // the moved chip, else its partner
    bool swingBack;  // taken during the swing back of a swap without a match
};

// Runs one body for each combination of which chip is taken and in which leg.
class SwapChipTakenTest : public InputBoardFixture, public ::testing::WithParamInterface<TakenMidSwap> {};

TEST_P(SwapChipTakenTest, TheOtherChipGoesHomeAndTheCountersSettle) {
    const TakenMidSwap& c = GetParam();
    // (0,0)<->(1,0) makes a match; (1,0)<->(1,1) makes none and swings back.
    Chip* a = c.swingBack ? ChipAt(1, 0) : ChipAt(0, 0);
    Chip* b = c.swingBack ? ChipAt(1, 1) : ChipAt(1, 0);
    // Home positions are noted before the swap starts, as the chips leave them from then on.
    const host::Vector3 homeA = a->sceneObject()->position();
    const host::Vector3 homeB = b->sceneObject()->position();
    animation->SwapTwoItem(a, b);
    // 16 frames are the 12 of the forward leg plus 4 of the swing back; 3 frames are still inside
    // the forward leg.
    Step(c.swingBack ? 16 : 3);
    Chip* taken = c.takeA ? a : b;
    Chip* kept = c.takeA ? b : a;
    // What a plain chip's destruction does once its pause is over.
    taken->destroing = true;
    // Unlike in the test where the chip's object is destroyed, only the link to the slot goes. The
    // pointer stays valid, so a swap that checks merely whether the chip still exists would
    // wrongly seat it again.
    taken->ParentRemove();
    StepUntilSwapEnds();

    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(animation->swaping);
    EXPECT_EQ(taken->parentSlot.Get(), nullptr);
    // Asserted, not just expected, because the next line dereferences the slot.
    ASSERT_NE(kept->parentSlot.Get(), nullptr);
    EXPECT_EQ(kept->parentSlot->GetChip(), kept);
    // Home is where the kept chip stood before the swap, also during the swing back, when the
    // cells have already been exchanged once.
    EXPECT_EQ(kept->sceneObject()->position(), c.takeA ? homeB : homeA);
    if (!c.swingBack) {
        // (0,0) and (1,0) would have matched and cost a move; with one of them taken before the
        // exchange, the count stays at 10.
        EXPECT_EQ(session->movesCount, 10);
    }
}

// The name field becomes the last part of the test name, so it must be unique and without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SwapChipTakenTest,
                         ::testing::Values(TakenMidSwap{"MovedChipInForwardLeg", true, false},
                                           TakenMidSwap{"PartnerInForwardLeg", false, false},
                                           TakenMidSwap{"MovedChipInSwingBack", true, true},
                                           TakenMidSwap{"PartnerInSwingBack", false, true}),
                         [](const ::testing::TestParamInfo<TakenMidSwap>& p) { return std::string(p.param.name); });

TEST_F(SwapAnimationTest, AssistantDestroyedMidSwapGivesAnimateBack) {
    animation->SwapTwoItem(ChipAt(0, 0), ChipAt(1, 0));
    Step(3);
    ASSERT_EQ(session->animate, 1);
    host::SceneObject::Destroy(animation->sceneObject());
    // Only 4 of the 12 frames of the forward leg have been played by now, so animate must come
    // back with the assistant's destruction and cannot wait for the swap to end.
    Step();
    EXPECT_EQ(session->animate, 0);
    EXPECT_EQ(AnimationAssistant::main, nullptr);
}

TEST_F(SwapAnimationTest, SessionResetMidSwapDoesNotDriveAnimateBelowZero) {
    animation->SwapTwoItem(ChipAt(0, 0), ChipAt(1, 0));
    Step(3);
    // The reset clears the 1 that the swap had added. If the old swap still subtracted it on
    // ending, animate would go from 0 to -1.
    SessionAssistant::Reset();  // a new board while the old swap still plays
    // Play is switched on again by hand, so the old swap runs out on a board that counts as live.
    session->isPlaying = true;
    StepUntilSwapEnds();
    EXPECT_EQ(session->animate, 0);
}

// --- Refusals --------------------------------------------------------------------------

struct Refusal {
    const char* name;
    // Takes the fixture as an argument because the table is built outside any test, while each
    // test has a fixture of its own. The lambdas are not members, so whatever they touch must be
    // public in the fixture.
    std::function<void(InputBoardFixture&)> arrange;
};

class SwapRefusalTest : public InputBoardFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SwapRefusalTest, NothingHappens) {
    // The obstacle is set up before the values below are read, so they include what it changed:
    // matching is then 1 in one case, movesCount 0 in another.
    GetParam().arrange(*this);
    const bool swapingBefore = animation->swaping;
    const int gravityBefore = session->gravity;
    const int matchingBefore = session->matching;
    const int movesBefore = session->movesCount;
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    animation->SwapTwoItem(a, b);
    // Checked before any frame: a refusal must not hold the board even for a moment.
    EXPECT_EQ(session->animate, 0);
    // 30 frames are well past the 12 of a forward leg, so a swap that started late would show in
    // the checks below.
    Step(30);
    // In the case that sets swaping by hand no routine runs to clear it, so it must still be true.
    // The refused call may not reset a flag it did not set.
    EXPECT_EQ(animation->swaping, swapingBefore);
    EXPECT_EQ(ChipAt(0, 0), a);
    EXPECT_EQ(ChipAt(1, 0), b);
    EXPECT_EQ(a->sceneObject()->position(), CellPos(0, 0));
    EXPECT_EQ(b->sceneObject()->position(), CellPos(1, 0));
    EXPECT_EQ(session->movesCount, movesBefore);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(session->swapEvent, 0);
    EXPECT_EQ(session->lastMovementId, 0);
    EXPECT_EQ(session->gravity, gravityBefore);
    EXPECT_EQ(session->matching, matchingBefore);
    // A played swap clears this flag, win or swing back; a refused one has to leave it alone.
    EXPECT_TRUE(session->firstChipGeneration);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SwapRefusalTest,
    ::testing::Values(
        Refusal{"SomethingFalls", [](InputBoardFixture& f) { f.session->SetGravity(1); }},
        Refusal{"SomethingIsDestroyed", [](InputBoardFixture& f) { f.session->matching = 1; }},
        Refusal{"NoMovesLeft", [](InputBoardFixture& f) { f.session->movesCount = 0; }},
        Refusal{"NoTimeLeft",
                [](InputBoardFixture& f) {
                    // movesCount keeps its 10 here, so only the spent time can be the reason for
                    // the refusal.
                    LevelProfile::main->limitation = Limitation::Time;
                    f.session->timeLeft = 0;
                }},
        Refusal{"BlockerOnTheMovedChip", [](InputBoardFixture& f) { f.Block(0, 0); }},
        Refusal{"BlockerOnTheOtherChip", [](InputBoardFixture& f) { f.Block(1, 0); }},
        Refusal{"SwapAlreadyRunning", [](InputBoardFixture& f) { f.animation->swaping = true; }},
        Refusal{"BoardNotLive", [](InputBoardFixture& f) { f.session->isPlaying = false; }}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(SwapAnimationTest, SwapWithAnEmptyNeighbourIsRefused) {
    Chip* b = ChipAt(1, 0);
    host::SceneObject::DestroyNow(b->sceneObject());
    // The cell is asked again instead of using b, which points to a destroyed chip by now.
    animation->SwapTwoItem(ChipAt(0, 0), ChipAt(1, 0));
    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(animation->swaping);
}

// --- Instant swap -----------------------------------------------------------------------

TEST_F(SwapAnimationTest, InstantSwapExchangesAndStampsWithoutCounters) {
    Chip* a = ChipAt(2, 2);
    Chip* b = ChipAt(3, 2);
    // No Step follows: cells, positions and stamps must all be final when the call returns.
    animation->SwapTwoItemNow(a, b);
    EXPECT_EQ(ChipAt(3, 2), a);
    EXPECT_EQ(ChipAt(2, 2), b);
    EXPECT_EQ(a->sceneObject()->position(), CellPos(3, 2));
    EXPECT_EQ(b->sceneObject()->position(), CellPos(2, 2));
    EXPECT_EQ(a->movementID, 1);
    EXPECT_EQ(b->movementID, 2);
    EXPECT_EQ(session->animate, 0);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(session->movesCount, 10);
}

// The first three calls run before the blocker is placed, so each of them has to be turned away
// for its own reason.
TEST_F(SwapAnimationTest, InstantSwapIgnoresSameMissingAndBlockedChips) {
    Chip* a = ChipAt(2, 2);
    Chip* b = ChipAt(3, 2);
    animation->SwapTwoItemNow(a, a);
    animation->SwapTwoItemNow(a, nullptr);
    animation->SwapTwoItemNow(nullptr, b);
    Block(3, 2);
    animation->SwapTwoItemNow(a, b);
    EXPECT_EQ(ChipAt(2, 2), a);
    EXPECT_EQ(ChipAt(3, 2), b);
    // Swapping a chip with itself would leave cells and positions as they were, so only the
    // untouched stamp counter can prove that the call did nothing.
    EXPECT_EQ(session->lastMovementId, 0);
}

// --- Explosions -------------------------------------------------------------------------

TEST_F(SwapAnimationTest, ExplodePushesHardestPartWayOut) {
    const Vector3 center = CellPos(0, 0);
    Chip* atCenter = ChipAt(0, 0);
    Chip* near = ChipAt(1, 0);   // 0.7 away
    Chip* far = ChipAt(3, 0);    // 2.1 away, outside a radius of 2.1 - epsilon
    Chip* diagonal = ChipAt(1, 1);
    const float radius = 2.0f;
    const float force = 25.0f;
    animation->Explode(center, radius, force);
    // k is 1 here, but the offset is zero, so the chip in the middle gets no push and no direction
    // has to be chosen for it.
    EXPECT_EQ(atCenter->impulse, Vector3::Zero());
    EXPECT_EQ(far->impulse, Vector3::Zero());
    // k = (2 - 0.7) / 2 = 0.65, so the push is 0.7 * 25 * 0.4225, about 7.39.
    const float k = (radius - 0.7f) / radius;
    EXPECT_NEAR(near->impulse.x, 0.7f * force * k * k, 1e-3f);
    EXPECT_NEAR(near->impulse.y, 0.0f, 1e-5f);
    const float dd = 0.7f * std::sqrt(2.0f);
    // The fall-off uses the straight distance, about 0.99, so kd is about 0.505. Each axis then
    // gets 0.7 * 25 * 0.255, about 4.46.
    const float kd = (radius - dd) / radius;
    EXPECT_NEAR(diagonal->impulse.x, 0.7f * force * kd * kd, 1e-3f);
    EXPECT_NEAR(diagonal->impulse.y, 0.7f * force * kd * kd, 1e-3f);
    // Pushes add up.
    animation->Explode(center, radius, force);
    EXPECT_NEAR(near->impulse.x, 2 * 0.7f * force * k * k, 1e-3f);
}

TEST_F(SwapAnimationTest, ExplodeLeavesTheRimUntouched) {
    Chip* chip = ChipAt(2, 0);  // 1.4 from (0,0)
    // Distance equals radius, so k is 0 and the push vanishes whether or not the rim counts as
    // inside. The tolerance allows for rounding in the distance.
    animation->Explode(CellPos(0, 0), 1.4f, 30);
    EXPECT_NEAR(chip->impulse.Magnitude(), 0.0f, 1e-4f);
}

// --- Teleport ---------------------------------------------------------------------------

class TeleportJumpTest : public InputBoardFixture {
protected:
    void SetUp() override {
        // Rows are written top first, so -1 leaves (0,1) without a chip, and the 1 below it is the
        // chip at (0,0) that jumps. The layout must be set before the base SetUp builds the board
        // from it.
        layout = {
            {-1, 2, 3},
            {1, 4, 5},
        };
        InputBoardFixture::SetUp();
    }
};

TEST_F(TeleportJumpTest, ShrinksMovesAndGrowsBackInTheTarget) {
    Chip* chip = ChipAt(0, 0);
    auto* trail = host::SceneObject::Create("Trail");
    trail->SetParent(chip->sceneObject(), false);
    auto* renderer = trail->AddBehaviour<host::TrailRenderer>();
    renderer->SetTime(0.5f);

    animation->TeleportChip(chip, Cell(0, 1));
    // The trail is cut to 0 within the call, before the chip moves, so the jump draws no streak
    // across the board.
    EXPECT_FLOAT_EQ(renderer->time(), 0.0f);
    // The loop compares before its first Step, so the scale must already be below 1 when
    // TeleportChip returns, and must drop on every frame after that.
    float last = 1.0f;
    int shrinking = 0;
    while (ChipAt(0, 1) != chip) {
        const float s = chip->sceneObject()->localScale().x;
        EXPECT_LT(s, last);
        last = s;
        ++shrinking;
        // Stops the test if the chip does not arrive, as the loop would otherwise run forever.
        ASSERT_LT(shrinking, 100);
        Step();
    }
    // The move happens once nothing of the chip is visible; the last shrinking step may overshoot
    // a little below 0.
    EXPECT_LE(chip->sceneObject()->localScale().x, 0.0f);
    EXPECT_EQ(chip->sceneObject()->position(), CellPos(0, 1));
    EXPECT_EQ(Cell(0, 0)->GetChip(), nullptr);
    EXPECT_EQ(chip->parentSlot.Get(), Cell(0, 1)->slotForChip.Get());
    for (int i = 0; i < 100 && chip->sceneObject()->localScale().x < 1.0f; ++i) Step();
    // A few spare frames let the routine finish after growth: the scale has to land exactly on 1
    // and the trail has to get its 0.5 back.
    Step(3);
    EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(renderer->time(), 0.5f);
    EXPECT_EQ(chip->sceneObject()->position(), CellPos(0, 1));
}

TEST_F(TeleportJumpTest, OccupiedTargetLeavesTheChipInPlaceAtFullScale) {
    Chip* chip = ChipAt(0, 0);
    // A scale other than 1 shows up both a chip that was shrunk and one that was reset to 1.
    chip->sceneObject()->SetLocalScale({1.5f, 1.5f, 1.5f});
    animation->TeleportChip(chip, Cell(1, 1));
    Step(60);
    EXPECT_EQ(ChipAt(0, 0), chip);
    EXPECT_EQ(chip->sceneObject()->position(), CellPos(0, 0));
    EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().x, 1.5f);
}

TEST_F(TeleportJumpTest, ASecondRequestForAChipInTransitIsRefused) {
    Chip* chip = ChipAt(0, 0);
    chip->sceneObject()->SetLocalScale({2, 2, 2});
    animation->TeleportChip(chip, Cell(0, 1));
    Step(2);
    // The chip is partly shrunk by now. A second jump that took this size as the one to restore
    // would leave the chip smaller than 2 for good.
    animation->TeleportChip(chip, Cell(0, 1));
    Step(120);
    EXPECT_EQ(ChipAt(0, 1), chip);
    EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().x, 2.0f);
}

TEST_F(TeleportJumpTest, ChipWithoutHolderIsLeftAlone) {
    Chip* chip = ChipAt(0, 0);
    // Without a slot there is nothing to jump from, so the target must stay empty and the scale
    // untouched.
    chip->ParentRemove();
    animation->TeleportChip(chip, Cell(0, 1));
    Step(30);
    EXPECT_EQ(Cell(0, 1)->GetChip(), nullptr);
    EXPECT_FLOAT_EQ(chip->sceneObject()->localScale().x, 1.0f);
}

TEST_F(TeleportJumpTest, ChipDestroyedMidJumpEndsTheRoutine) {
    Chip* chip = ChipAt(0, 0);
    animation->TeleportChip(chip, Cell(0, 1));
    Step(2);
    host::SceneObject::Destroy(chip->sceneObject());
    // Long enough for the whole jump, so a routine that carried on without its chip would be
    // noticed.
    Step(60);
    EXPECT_EQ(Cell(0, 1)->GetChip(), nullptr);
}

TEST_F(SwapAnimationTest, TwoPowerUpsOfTheMixTableBecomeAMixInsteadOfASwap) {
    Chip* a = ChipAt(2, 1);
    Chip* b = ChipAt(3, 1);
    a->chipType = "SimpleBomb";
    b->chipType = "CrossBomb";
    // The mix destroys both chips, so their raw pointers cannot be tested afterwards; a Ref turns
    // false once its object is gone.
    host::Ref<Chip> ra = a;
    host::Ref<Chip> rb = b;
    animation->SwapTwoItem(a, b);
    Step(3);
    ASSERT_TRUE(rb);
    EXPECT_EQ(b->sceneObject()->position(), CellPos(3, 1));  // only the moved chip travels
    EXPECT_NE(a->sceneObject()->position(), CellPos(2, 1));
    StepUntilSwapEnds();
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(session->movesCount, 9);
    // A mix costs a move but is no swap: unlike a swap, it raises neither swapEvent nor eventCount
    // and leaves firstChipGeneration set.
    EXPECT_EQ(session->swapEvent, 0);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(session->animate, 0);
    EXPECT_FALSE(animation->swaping);
    EXPECT_TRUE(session->firstChipGeneration);
}

}  // namespace
