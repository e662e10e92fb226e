/*
 * Checks how chips move under gravity: straight down through open cells, diagonally into cells in
 * shadow, and not at all where walls, blocks or a running swap stop them. A cell is in shadow when
 * no straight fall from a source reaches it, so shading decides where slides are allowed. Tests
 * describe a board, call Build, place chips, run frames through Settle or Step, and then compare
 * chip pointers to see which chip ended where. The last group changes a board that has come to
 * rest and expects the waiting chip to move again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/board_fixture.h"

using namespace board_test;

namespace {

// Put reads the position of a built cell, so it works only after Build, whereas walls, blocks,
// holes and generators have to be set before it.
class GravityTest : public BoardFixture {
protected:
    // A chip of colour `id` created on its own cell, so it rests there from its first frame.
    Chip* Put(int x, int y, int id = 0) { return fa->GetNewSimpleChip(x, y, S(x, y)->sceneObject()->position(), id); }
    // An empty board without generators.
    void Empty(int w, int h) {
        Board(w, h);
        NoChips();
    }
};

TEST_F(GravityTest, AChipFallsThroughEmptyCellsToTheBottom) {
    Empty(1, 4);
    Build();
    Chip* c = Put(0, 3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(0, 0), c);
    EXPECT_TRUE(RestsAt(0, 0));
    for (int y = 1; y < 4; ++y) EXPECT_EQ(GridChip(0, y), -1);
}

// The wall lies between the two cells of the column; block is the code placed in the lower cell,
// with 0 for none.
struct StopCase {
    const char* name;
    bool wall;
    int block;
};

class GravityStopTest : public GravityTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GravityStopTest, ChipStaysAboveAClosedCell) {
    const StopCase c = GetParam();
    Empty(1, 2);
    if (c.wall) WallH(0, 0);
    if (c.block) BlockCode(0, 0, c.block);
    Build();
    Chip* chip = Put(0, 1);
    Settle();
    // The extra frames would expose a chip that starts to fall late.
    Step(30);
    EXPECT_EQ(ChipAt(0, 1), chip);
    EXPECT_TRUE(RestsAt(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Closed, GravityStopTest,
                         ::testing::Values(StopCase{"wall", true, 0}, StopCase{"block", false, 1},
                                           StopCase{"weed", false, 4}, StopCase{"branch", false, 5}),
                         [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST_F(GravityTest, NothingStartsToFallWhileASwapRuns) {
    Empty(1, 3);
    BlockCode(0, 1, 1);
    Build();
    Chip* c = Put(0, 2);
    ASSERT_TRUE(Settle());
    // A non-zero animate counter stands for a running swap. The block at (0, 1) has held the chip
    // up so far, so once it is broken only this counter keeps the chip in place.
    session->animate = 1;
    NextEvent();
    fa->BlockCrush(0, 1, false);  // the way down opens while the swap runs
    Step(30);
    EXPECT_EQ(ChipAt(0, 2), c);
    session->animate = 0;
    // The same open column now lets the chip fall both cells, which shows that it was held back
    // and not forgotten.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(0, 0), c);
}

TEST_F(GravityTest, FullCellBelowMakesTheChipSlideIntoTheShadow) {
    Empty(2, 2);
    Build();
    // This chip fills the cell below the upper one. Column 0 has no source, so its bottom cell is
    // in shadow and open to a slide.
    Put(1, 0, 1);
    Chip* a = Put(1, 1, 2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(0, 0), a);
    EXPECT_EQ(ChipAt(1, 1), nullptr);
}

TEST_F(GravityTest, NoSlideIntoACellThatAChipAboveWillFill) {
    Empty(2, 3);
    Build();
    Put(1, 0, 1);
    Chip* a = Put(1, 1, 2);
    // A chip still on its way down into (0, 1), above the empty diagonal cell (0, 0).
    Chip* c = fa->GetNewSimpleChip(0, 1, host::Vector3(-0.35f, 3.0f, 0), 3);
    ASSERT_TRUE(Settle());
    // The diagonal cell (0, 0) was empty, but the chip falling in column 0 was going to take it,
    // so the neighbour has to stay where it is.
    EXPECT_EQ(ChipAt(1, 1), a);
    EXPECT_EQ(ChipAt(0, 0), c);
}

TEST_F(GravityTest, NoSlideIntoALitCell) {
    Empty(2, 2);
    // With a source on top, column 0 is lit down to the bottom: its cells wait for a straight fall
    // and accept no slide.
    Generator(0, 1);
    Build();
    Put(1, 0, 1);
    Chip* a = Put(1, 1, 2);
    Step();
    EXPECT_FALSE(S(0, 0)->GetShadow());
    EXPECT_EQ(ChipAt(1, 1), a);
}

struct CornerCase {
    const char* name;
    bool wallBelowLeft;  // between (0, 0) and (1, 0)
    bool wallLeft;       // between (0, 1) and (1, 1)
    bool slides;
};

// From (1, 1) to (0, 0) there are two straight paths: left and then down, which wallLeft closes,
// and down and then left, which wallBelowLeft closes. One wall leaves the other path open, so only
// both together stop the slide.
class GravityCornerTest : public GravityTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(GravityCornerTest, SlideNeedsOneOpenStraightPath) {
    const CornerCase c = GetParam();
    Empty(2, 2);
    if (c.wallBelowLeft) WallV(0, 0);
    if (c.wallLeft) WallV(0, 1);
    Build();
    Put(1, 0, 1);
    Chip* a = Put(1, 1, 2);
    Settle();
    Step(10);
    EXPECT_EQ(ChipAt(0, 0) == a, c.slides);
    // Checked along with the target cell, so a chip that ended in some third place would fail as
    // well.
    EXPECT_EQ(ChipAt(1, 1) == a, !c.slides);
}

INSTANTIATE_TEST_SUITE_P(Walls, GravityCornerTest,
                         ::testing::Values(CornerCase{"open", false, false, true},
                                           CornerCase{"belowLeftClosed", true, false, true},
                                           CornerCase{"leftClosed", false, true, true},
                                           CornerCase{"bothClosed", true, true, false}),
                         [](const ::testing::TestParamInfo<CornerCase>& p) { return std::string(p.param.name); });

TEST_F(GravityTest, AChipThatCanGoEitherWayTakesBothSides) {
    int left = 0, right = 0;
    for (int i = 0; i < 40; ++i) {
        // Each round has its own fixed seed and a fresh board, so the choices differ between
        // rounds but repeat from run to run.
        host::Random::InitState(1000 + static_cast<std::uint64_t>(i));
        Empty(3, 2);
        Build();
        Put(1, 0, 1);
        Chip* a = Put(1, 1, 2);
        Settle();
        if (ChipAt(0, 0) == a) ++left;
        if (ChipAt(2, 0) == a) ++right;
    }
    // A sum of 40 means the chip slid in every round; the bounds below then ask for a real share
    // on both sides without demanding an even split.
    EXPECT_EQ(left + right, 40);
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

struct ShadeCase {
    const char* name;
    int blockY;      // -1: none
    int wallBelow;   // wall between (0, wallBelow) and (0, wallBelow + 1); -1: none
    int holeY;       // -1: none
    // Indexed by y, so the first entry is the bottom cell.
    bool shadowed[4];
};

class ShadingTest : public GravityTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(ShadingTest, ACellIsLitWhenAStraightFallFromASourceReachesIt) {
    const ShadeCase c = GetParam();
    Empty(1, 4);
    Generator(0, 3);
    if (c.blockY >= 0) BlockCode(0, c.blockY, 1);
    if (c.wallBelow >= 0) WallH(0, c.wallBelow);
    if (c.holeY >= 0) Hole(0, c.holeY);
    Build();
    Step();
    // A hole has no cell to ask, so its entry in shadowed is skipped.
    for (int y = 0; y < 4; ++y)
        if (S(0, y)) {
            EXPECT_EQ(S(0, y)->GetShadow(), c.shadowed[y]) << "y " << y;
        }
}

// A block darkens its own cell and all below it: at y 2 only the generator's cell at y 3 stays
// lit. A wall darkens only what lies under it: with wallBelow 1, cells 3 and 2 are lit, 1 and 0
// are not. A hole at y 1 leaves the cell at y 0 in shadow.
INSTANTIATE_TEST_SUITE_P(
    Column, ShadingTest,
    ::testing::Values(ShadeCase{"open", -1, -1, -1, {false, false, false, false}},
                      ShadeCase{"block", 2, -1, -1, {true, true, true, false}},
                      ShadeCase{"blockedGenerator", 3, -1, -1, {true, true, true, true}},
                      ShadeCase{"wall", -1, 1, -1, {true, true, false, false}},
                      ShadeCase{"hole", -1, -1, 1, {true, false, false, false}}),
    [](const ::testing::TestParamInfo<ShadeCase>& p) { return std::string(p.param.name); });

TEST_F(GravityTest, AColumnUnderABlockFillsByDiagonalSlides) {
    Board(3, 4);
    NoChips();
    for (int x = 0; x < 3; ++x) Generator(x, 3);
    // The block cuts (1, 1) and (1, 0) off from the generator above, so they can be filled only
    // from the side columns.
    BlockCode(1, 2, 1);
    Build();
    Step();
    EXPECT_TRUE(S(1, 1)->GetShadow());
    EXPECT_TRUE(S(1, 0)->GetShadow());
    EXPECT_FALSE(S(0, 0)->GetShadow());
    // Both cut-off cells may hold chips while others are still falling, so gravity must be back at
    // 0 before each cell is checked for rest.
    ASSERT_TRUE(driver.StepUntil([this] { return ChipAt(1, 0) && ChipAt(1, 1) && session->gravity == 0; }, 20));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y)
            if (!(x == 1 && y == 2)) {
                EXPECT_TRUE(RestsAt(x, y)) << x << "," << y;
            }
    EXPECT_EQ(ChipAt(1, 2), nullptr);
}

TEST_F(GravityTest, RemovingAGeneratorsBlockLightsItsColumnAgain) {
    Empty(2, 3);
    Generator(0, 2);
    BlockCode(0, 2, 1);
    Build();
    Step();
    EXPECT_TRUE(S(0, 0)->GetShadow());
    NextEvent();
    fa->BlockCrush(0, 2, false);
    EXPECT_EQ(fa->GetBlock(0, 2), nullptr);
    EXPECT_TRUE(S(0, 2)->gravity);
    // No frame is stepped after BlockCrush, so the shading must already be up to date when that
    // call returns.
    EXPECT_FALSE(S(0, 0)->GetShadow());
    EXPECT_FALSE(S(0, 2)->GetShadow());
    ASSERT_TRUE(driver.StepUntil([this] { return ChipAt(0, 0) && ChipAt(0, 1) && ChipAt(0, 2); }, 10));
}

// A board that has been at rest for a while answers its cells' questions from what it found
// last; each change that can set a resting chip moving again must reach it.
class GravityWakeTest;

struct WakeCase {
    const char* name;
    int blockBelow;  // block code under the waiting chip at (1, 1), 0 for none
    // Receives the running test, since the helpers it calls are members of the fixture; the
    // declaration above lets the type be named before the class is defined.
    std::function<void(GravityWakeTest&)> change;
    int toX, toY;    // where the chip of (1, 1) ends
};

class GravityWakeTest : public GravityTest, public ::testing::WithParamInterface<WakeCase> {
public:
    // The helpers are public because the lambdas in the case table call them from outside the
    // class.
    void Crush(int x, int y) { S(x, y)->CrushChip(); }
    void Hide(int x, int y) { ChipAt(x, y)->HideChip(); }
    void Unblock(int x, int y) { fa->BlockCrush(x, y, false); }
};

TEST_P(GravityWakeTest, ARestingChipMovesOnceTheBoardChangesUnderIt) {
    const WakeCase& c = GetParam();
    Empty(2, 2);
    if (c.blockBelow) BlockCode(1, 0, c.blockBelow);
    Build();
    if (!c.blockBelow) Put(1, 0, 1);
    // Fills the diagonal cell; left empty, it would let the waiting chip slide away before the
    // change is made.
    Put(0, 0, 3);
    Chip* waiting = Put(1, 1, 2);
    ASSERT_TRUE(Settle());
    // Keeps the board at rest long enough for it to rely on remembered answers, which the change
    // then has to overturn.
    Step(30);
    ASSERT_EQ(ChipAt(1, 1), waiting);
    NextEvent();
    c.change(*this);
    Step(30);  // a crushed chip leaves its cell after its destruction's pause
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(c.toX, c.toY), waiting);
    EXPECT_TRUE(RestsAt(c.toX, c.toY));
}

// Opening the cell below sends the chip straight down to (1, 0). Crushing the diagonal chip leaves
// (1, 0) full, so there the chip slides to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Changes, GravityWakeTest,
    ::testing::Values(
        WakeCase{"chipBelowCrushed", 0, [](GravityWakeTest& board) { board.Crush(1, 0); }, 1, 0},
        WakeCase{"chipBelowHidden", 0, [](GravityWakeTest& board) { board.Hide(1, 0); }, 1, 0},
        WakeCase{"diagonalChipCrushed", 0, [](GravityWakeTest& board) { board.Crush(0, 0); }, 0, 0},
        WakeCase{"blockBelowBroken", 1, [](GravityWakeTest& board) { board.Unblock(1, 0); }, 1, 0}),
    [](const ::testing::TestParamInfo<WakeCase>& p) { return std::string(p.param.name); });

}  // namespace
