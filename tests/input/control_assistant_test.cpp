/*
 * Checks how presses and drags become swaps, from the bare drag arithmetic up to scripted gestures
 * on a live board. A press stores the chip under the pointer and the press point; a later drag is
 * measured from that point and, once long enough, asks for a swap towards the side it leans to.
 * The gesture tests feed one pointer state per frame, because the control reads input as frames
 * are played. The last group checks that scripted swaps and taps go through the same input as a
 * player's.
 */
#include <cmath>
#include <vector>

#include "input/scripted_input.h"
#include "../support/input_board_fixture.h"

using host::Input;
using host::Vector2;

namespace {

// --- The drag tests on their own ---------------------------------------------------------

struct DragCase {
    Vector2 delta;  // screen pixels, y down
    // In the order they are asked; empty when the drag has no direction.
    std::vector<Side> sides;
};

TEST(DragSides, EachDragAsksTheSidesWithinFortyFiveDegrees) {
    const float c30 = 100.0f * std::cos(30.0f * 3.14159265f / 180.0f);
    // Both edges of the 45 degree range belong to a side, so an exact diagonal names two sides and
    // one pixel less names one: (100, -99) rises about 44.7 degrees and is Right alone. Top has
    // negative y because screen y points down.
    const DragCase cases[] = {
        {{0, -100}, {Side::Top}},
        {{0, 100}, {Side::Bottom}},
        {{100, 0}, {Side::Right}},
        {{-100, 0}, {Side::Left}},
        {{c30, -50}, {Side::Right}},             // 30 degrees above the horizontal
        {{50, -c30}, {Side::Top}},               // 60 degrees
        {{100, -100}, {Side::Top, Side::Right}},  // exactly diagonal: Top is asked first
        {{-70, -70}, {Side::Top, Side::Left}},
        {{65, 65}, {Side::Bottom, Side::Right}},
        {{-3, 3}, {Side::Bottom, Side::Left}},
        {{100, -99}, {Side::Right}},
        {{99, -100}, {Side::Top}},
        {{0, 0}, {}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.delta.x << "," << c.delta.y);
        EXPECT_EQ(ControlAssistant::SidesOfDrag(c.delta), c.sides);
    }
}

TEST(DragThreshold, MoreThanFivePercentOfTheScreenHeight) {
    struct Case { Vector2 delta; float height; bool passes; };
    // The limit is 64 pixels at height 1280 and 30 at height 600, and meeting it exactly is not
    // enough. The length of the drag counts, not each axis: (45, 45) is about 63.6 long and fails,
    // (46, 46) is about 65.1 and passes.
    const Case cases[] = {
        {{0, 64}, 1280, false}, {{0, 65}, 1280, true},  {{-64, 0}, 1280, false},
        {{45, 45}, 1280, false}, {{46, 46}, 1280, true}, {{0, 30}, 600, false},
        {{0, -31}, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y << " on " << c.height);
        EXPECT_EQ(ControlAssistant::PassesThreshold(c.delta, c.height), c.passes);
    }
}

// --- Gestures on a live board ------------------------------------------------------------

class ControlGestureTest : public InputBoardFixture {
protected:
    // Feeds the pointer and plays one frame.
    void Pointer(Vector2 p, bool down) {
        Input::SetPointer(p.x, p.y, down);
        Step();
    }
    // True only while a swap plays, so it has to be asked soon after the gesture.
    bool SwapStarted() const { return animation->swaping; }
};

TEST_F(ControlGestureTest, DragOfExactlyTheThresholdWaitsOnePixelMoreSwaps) {
    const Vector2 p = CellScreen(0, 0);  // the right neighbour makes a match
    Pointer(p, true);
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(0, 0));
    EXPECT_EQ(control->pressPoint, p);
    // 64 pixels is exactly the limit, so the press is kept and the drag can still grow into a
    // swap.
    Pointer(p + Vector2(64, 0), true);
    EXPECT_FALSE(SwapStarted());
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(0, 0));
    Pointer(p + Vector2(65, 0), true);
    EXPECT_TRUE(SwapStarted());
    // The press is used up by the swap request, so dragging on cannot ask for a second one.
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    Pointer(p + Vector2(65, 0), false);
    // The cells are not exchanged until the forward leg ends, so the moving chip is still found at
    // its old cell.
    Chip* moved = ChipAt(0, 0);
    StepUntilSwapEnds();
    EXPECT_EQ(ChipAt(1, 0), moved);
    EXPECT_EQ(session->movesCount, 9);
}

TEST_F(ControlGestureTest, PressOnAPanelOverTheBoardIsThePanels) {
    const Vector2 p = CellScreen(0, 0);
    // Only the address matters: it identifies the claim, and the release below has to pass the
    // same one.
    int owner = 0;
    Input::ClaimScreenArea(&owner, [p](Vector2 q) { return (q - p).Magnitude() < 10; });
    Pointer(p, true);
    // The drag leaves the claimed circle of 10 pixels, but a press that began on the panel does
    // not become the board's by moving off it.
    Pointer(p + Vector2(65, 0), true);
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    EXPECT_FALSE(SwapStarted());
    Pointer(p, false);

    // The claim is given back before the test ends, as its key is a local variable.
    Input::ReleaseScreenArea(&owner);
    Pointer(p, true);
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(0, 0));
    Pointer(p, false);
}

TEST_F(ControlGestureTest, PressOnEmptySpaceChangesNothing) {
    Pointer({5, 5}, true);
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    EXPECT_FALSE(control->hit);
    // A long drag without a pressed chip has nothing to swap.
    Pointer({300, 5}, true);
    EXPECT_FALSE(SwapStarted());
}

TEST_F(ControlGestureTest, ReleasedPressSurvivesAPressOnEmptySpace) {
    const Vector2 p = CellScreen(0, 0);
    Pointer(p, true);
    Pointer(p + Vector2(10, 0), true);
    Pointer(p + Vector2(10, 0), false);  // released before the threshold
    // Letting go does not clear the stored chip; only its distance from the press point decides
    // what a later drag does.
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(0, 0));
    const Vector2 empty = p + Vector2(0, 50);  // below the corner chip: no collider, within the threshold
    Pointer(empty, true);
    EXPECT_FALSE(control->hit);
    // A press that hits nothing replaces neither the chip nor the point, so the earlier press
    // stays in force.
    EXPECT_EQ(control->pressPoint, p);
    Pointer(p + Vector2(70, 0), true);  // measured from the first press point
    EXPECT_TRUE(SwapStarted());
    Pointer(p + Vector2(70, 0), false);
    Chip* first = ChipAt(0, 0);
    StepUntilSwapEnds();
    EXPECT_EQ(ChipAt(1, 0), first);
}

TEST_F(ControlGestureTest, PressOnSomethingThatIsNotAChipPressesNothing) {
    const Vector2 p = CellScreen(0, 0);
    // This first press leaves the chip stored after its release, so the press on the button has to
    // clear it, unlike a press on empty space.
    Pointer(p, true);
    Pointer(p, false);
    host::SceneObject* button = host::SceneObject::Create("Button");
    button->SetPosition({0, 3, 0});
    button->AddBehaviour<host::HitArea>();
    const host::Vector3 s = camera->WorldToScreen({0, 3, 0});
    Pointer({s.x, s.y}, true);
    EXPECT_TRUE(control->hit);
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    // 200 pixels is far beyond the limit of 64, so a chip still stored from the first press would
    // have been swapped.
    Pointer({s.x + 200, s.y}, true);
    EXPECT_FALSE(SwapStarted());
}

TEST_F(ControlGestureTest, DiagonalDragAsksTopFirstAndTheRunningSwapRefusesRight) {
    const Vector2 p = CellScreen(0, 0);
    Chip* above = ChipAt(0, 1);
    Chip* right = ChipAt(1, 0);
    Pointer(p, true);
    // Both directions are asked in this one frame. Top starts its swap, and the request for Right
    // then meets a running swap.
    Pointer(p + Vector2(70, -70), true);
    ASSERT_TRUE(SwapStarted());
    Step(3);
    EXPECT_NE(above->sceneObject()->position(), CellPos(0, 1));
    // Had Right been carried out as well, this chip would have left its cell after 3 frames.
    EXPECT_EQ(right->sceneObject()->position(), CellPos(1, 0));
    Pointer(p + Vector2(70, -70), false);
    StepUntilSwapEnds();
    EXPECT_EQ(session->eventCount, 1);  // one swap, swung back: no match upwards
    EXPECT_EQ(session->movesCount, 10);
}

TEST_F(ControlGestureTest, StoppedClockIgnoresPressesAndStoresNothing) {
    const Vector2 p = CellScreen(0, 0);
    // Time scale is global and outlasts a single step, so the test sets it back to 1 before going
    // on.
    host::Clock::SetTimeScale(0);
    Pointer(p, true);
    Pointer(p + Vector2(100, 0), true);
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    EXPECT_FALSE(SwapStarted());
    host::Clock::SetTimeScale(1);
    // Only the moment the button goes down makes a press, so holding it across the restart gives
    // the drag no chip.
    Pointer(p + Vector2(200, 0), true);  // still held: the press happened while stopped
    EXPECT_FALSE(SwapStarted());
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
}

TEST_F(ControlGestureTest, DisabledReadsNoGestureButStillAnswersWhichChip) {
    // Disabling stops the gestures only; the lookup of the chip under the pointer must keep
    // working for other callers.
    control->SetEnabled(false);
    const Vector2 p = CellScreen(2, 1);
    Pointer(p, true);
    Pointer(p + Vector2(100, 0), true);
    EXPECT_FALSE(SwapStarted());
    EXPECT_EQ(control->pressedChip.Get(), nullptr);
    EXPECT_EQ(control->GetChipFromTouch(), ChipAt(3, 1));  // the pointer is over the next cell now
    Pointer(CellScreen(2, 1), false);
    // The lookup needs no held button, only the position of the pointer.
    EXPECT_EQ(control->GetChipFromTouch(), ChipAt(2, 1));
    Pointer({5, 5}, false);
    EXPECT_EQ(control->GetChipFromTouch(), nullptr);
}

TEST_F(ControlGestureTest, TouchPathFollowsTheFirstFinger) {
    control->isMobilePlatform = true;
    const Vector2 p = CellScreen(0, 0);
    EXPECT_EQ(control->GetChipFromTouch(), nullptr);  // no finger
    // The finger's id is 4, not 0, so the control has to take the first finger present rather than
    // look for a fixed id.
    Input::TouchDown(4, p.x, p.y);
    Step();
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(0, 0));
    EXPECT_EQ(control->GetChipFromTouch(), ChipAt(0, 0));
    Input::TouchMove(4, p.x + 80, p.y);
    Step();
    EXPECT_TRUE(SwapStarted());
    Input::TouchUp(4, p.x + 80, p.y);
    StepUntilSwapEnds();
    EXPECT_EQ(session->swapEvent, 1);
}

TEST_F(ControlGestureTest, PressedChipDestroyedBeforeTheThresholdCountsAsNone) {
    const Vector2 p = CellScreen(0, 0);
    Pointer(p, true);
    // The stored reference now points to a destroyed chip. The drag that follows must read it as
    // no chip rather than dereference it.
    host::SceneObject::DestroyNow(ChipAt(0, 0)->sceneObject());
    Pointer(p + Vector2(100, 0), true);
    EXPECT_FALSE(SwapStarted());
}

// --- The scripted gestures of the headless driver ---------------------------------------

TEST_F(ControlGestureTest, ScriptedSwapPlaysThePlayersGesture) {
    Chip* a = ChipAt(0, 0);
    const auto frame = host::Clock::frameCount();
    ASSERT_TRUE(ScriptedInput::Swap(driver, 0, 0, Side::Right));
    // The whole gesture, from press to release, costs five frames, and callers that count frames
    // have to allow for them.
    EXPECT_EQ(host::Clock::frameCount(), frame + 5);
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepUntilSwapEnds();
    EXPECT_EQ(ChipAt(1, 0), a);
    EXPECT_EQ(session->movesCount, 9);
}

TEST_F(ControlGestureTest, ScriptedSwapTowardsTheTopOfTheBoard) {
    Chip* a = ChipAt(1, 0);
    ASSERT_TRUE(ScriptedInput::Swap(driver, 1, 0, Side::Top));
    // The swap may have finished within the gesture's own frames, so either sign of a start is
    // accepted.
    EXPECT_TRUE(animation->swaping || session->eventCount == 1);
    Step();
    EXPECT_NE(a->sceneObject()->position(), CellPos(1, 0));  // on its way up (and back)
    StepUntilSwapEnds();
    EXPECT_EQ(session->eventCount, 1);
}

TEST_F(ControlGestureTest, ScriptedGesturesRefuseMissingCellsAndSlantedSides) {
    const auto frame = host::Clock::frameCount();
    EXPECT_FALSE(ScriptedInput::Swap(driver, 9, 9, Side::Right));
    EXPECT_FALSE(ScriptedInput::Swap(driver, 0, 0, Side::TopRight));
    EXPECT_FALSE(ScriptedInput::Swap(driver, 0, 0, Side::Null));
    EXPECT_FALSE(ScriptedInput::Tap(driver, -1, 0));
    // Bad requests are turned away before a single frame is played, so a refusal leaves the clock
    // as well as the board unchanged.
    EXPECT_EQ(host::Clock::frameCount(), frame);
}

TEST_F(ControlGestureTest, ScriptedTapPressesAndReleasesWithoutSwapping) {
    const auto frame = host::Clock::frameCount();
    ASSERT_TRUE(ScriptedInput::Tap(driver, 2, 1));
    // One frame for the press and one for the release.
    EXPECT_EQ(host::Clock::frameCount(), frame + 2);
    // The tapped chip stays stored after the release, as with any press that is let go before the
    // limit.
    EXPECT_EQ(control->pressedChip.Get(), ChipAt(2, 1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(SwapStarted());
}

}  // namespace
