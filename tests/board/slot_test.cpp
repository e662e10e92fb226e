/*
 * Checks how board cells link to their neighbours and keep track of the chip they hold. A test
 * describes the layout first, calls Build to turn it into cells, and then reads links, wall masks
 * and chips back through the fixture. The first half covers links: which sides are set, and how
 * holes, walls and board edges cut them. The second half covers chips, comparing three records
 * that have to move together: the cell's own chip, the chip's parent slot and the level's grid
 * entry.
 */
#include <gtest/gtest.h>

#include <set>

#include "../support/board_fixture.h"
#include "core/utils.h"

using namespace board_test;

namespace {

class SlotTest : public BoardFixture {
protected:
    // Collects the sides whose link is not null. The cell is dereferenced unchecked, so the
    // coordinates must not name a hole or lie outside the board.
    std::set<Side> Links(int x, int y) const {
        std::set<Side> out;
        for (Side d : Utils::allSides)
            if ((*S(x, y))[d]) out.insert(d);
        return out;
    }
    // Starts from all eight sides, so it describes a cell with a neighbour in every direction; for
    // cells on the edge the expected sides are written out instead.
    std::set<Side> AllBut(std::set<Side> cut) const {
        std::set<Side> out;
        for (Side d : Utils::allSides)
            if (!cut.count(d)) out.insert(d);
        return out;
    }
};

// y grows upwards: the top left neighbour of (4, 4) is (3, 5). The corner cells keep three links
// each, and slotForChip answers with the same neighbours as the cell.
TEST_F(SlotTest, LinksPointAtTheNeighbouringCells) {
    Board(9, 9);
    Build();
    EXPECT_EQ(Links(0, 0), (std::set<Side>{Side::Top, Side::Right, Side::TopRight}));
    EXPECT_EQ(Links(8, 8), (std::set<Side>{Side::Bottom, Side::Left, Side::BottomLeft}));
    EXPECT_EQ(Links(4, 4), AllBut({}));
    Slot* s = S(4, 4);
    EXPECT_EQ((*s)[Side::TopLeft], S(3, 5));
    EXPECT_EQ((*s)[Side::BottomRight], S(5, 3));
    EXPECT_EQ((*s->slotForChip)[Side::Left], S(3, 4));
    EXPECT_TRUE(s->initialized);
    EXPECT_EQ(s->wallMask.size(), 4u);
    EXPECT_EQ(s->nearSlot.size(), 8u);
}

TEST_F(SlotTest, InitializeLinksOnlyOnce) {
    Board(3, 3);
    Build();
    Slot* s = S(1, 1);
    // The wall clears the link to (1, 2). If a second Initialize linked the cell again, that
    // neighbour would come back and the wall would stop holding.
    s->SetWall(Side::Top);
    s->Initialize();
    EXPECT_EQ((*s)[Side::Top], nullptr);
}

// A hole removes just the links that point at it: (0, 0) loses its top right and (1, 0) its top,
// while the diagonals of (1, 0) that pass beside the hole stay.
TEST_F(SlotTest, HolesBreakLinks) {
    Board(3, 3);
    Hole(1, 1);
    Build();
    EXPECT_EQ(Links(0, 0), (std::set<Side>{Side::Top, Side::Right}));
    EXPECT_EQ(Links(1, 0), (std::set<Side>{Side::Left, Side::Right, Side::TopLeft, Side::TopRight}));
}

// One wall is recorded in the masks of both cells it parts, Right on (2, 4) and Left on (3, 4).
// The diagonals around its ends stay open.
TEST_F(SlotTest, VerticalWallCutsTheStraightLinkOnly) {
    Board(9, 9);
    WallV(2, 4);
    Build();
    EXPECT_EQ(Links(2, 4), AllBut({Side::Right}));
    EXPECT_EQ(Links(3, 4), AllBut({Side::Left}));
    EXPECT_TRUE(S(2, 4)->wallMask[Side::Right]);
    EXPECT_TRUE(S(3, 4)->wallMask[Side::Left]);
    EXPECT_FALSE(S(2, 4)->wallMask[Side::Top]);
}

// The diagonal between (2, 4) and (3, 5) closes from both ends. The other diagonal over that
// corner, (2, 5) to (3, 4), stays open, as neither of those cells has two walls there.
TEST_F(SlotTest, TwoWallsOfACellCloseTheCornerBetweenThem) {
    Board(9, 9);
    WallH(2, 4);  // above (2, 4)
    WallV(2, 4);  // right of (2, 4)
    Build();
    EXPECT_EQ(Links(2, 4), AllBut({Side::Top, Side::Right, Side::TopRight}));
    EXPECT_EQ(Links(3, 5), AllBut({Side::BottomLeft}));
    EXPECT_EQ(Links(2, 5), AllBut({Side::Bottom}));
    EXPECT_EQ(Links(3, 4), AllBut({Side::Left}));
}

TEST_F(SlotTest, LinksCutDoNotDependOnWallOrder) {
    Board(4, 4);
    Build();
    S(1, 1)->SetWall(Side::Right);
    S(1, 1)->SetWall(Side::Top);
    S(1, 1)->SetWall(Side::Top);  // repeating is harmless
    // A copy of the sides, not of the cells, so it can still be compared after the board is built
    // anew.
    const auto first = Links(1, 1);
    Board(4, 4);
    Build();
    S(1, 1)->SetWall(Side::Top);
    S(1, 1)->SetWall(Side::Right);
    EXPECT_EQ(Links(1, 1), first);
    EXPECT_EQ(first, AllBut({Side::Top, Side::Right, Side::TopRight}));
}

struct StrayWall {
    const char* name;
    bool horizontal;
    int x, y;
    int holeX, holeY;  // -1: no hole
};

// A wall with a hole on either side parts no two cells, so its object has to go and no mask may be
// set. Holes have no cell and are skipped in the sweep.
class StrayWallTest : public SlotTest, public ::testing::WithParamInterface<StrayWall> {};

TEST_P(StrayWallTest, IsRemovedAndCutsNothing) {
    const StrayWall c = GetParam();
    Board(4, 4);
    if (c.holeX >= 0) Hole(c.holeX, c.holeY);
    if (c.horizontal) WallH(c.x, c.y);
    else WallV(c.x, c.y);
    Build();
    const std::string name = std::string(c.horizontal ? "WallH_" : "WallV_") + std::to_string(c.x) + "x" +
                             std::to_string(c.y);
    Step();
    EXPECT_EQ(host::SceneObject::Find(name), nullptr);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (!S(x, y)) continue;
            for (Side d : Utils::straightSides) EXPECT_FALSE(S(x, y)->wallMask[d]) << x << "," << y;
        }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. "Into" puts the hole beyond the wall, "From" puts it in the cell the wall is
// given for.
INSTANTIATE_TEST_SUITE_P(Walls, StrayWallTest,
                         ::testing::Values(StrayWall{"verticalIntoHole", false, 1, 2, 2, 2},
                                           StrayWall{"verticalFromHole", false, 1, 2, 1, 2},
                                           StrayWall{"horizontalIntoHole", true, 0, 0, 0, 1},
                                           StrayWall{"horizontalFromHole", true, 3, 1, 3, 1}),
                         [](const ::testing::TestParamInfo<StrayWall>& p) { return std::string(p.param.name); });

TEST_F(SlotTest, EdgeWallsAreNotRead) {
    Board(3, 3);
    // Written straight into the profile, whose rows count from the top: row 0 here is y = 2 on the
    // board, hence the name WallV_2x2 below.
    profile->wallV[LevelProfile::Index(2, 0)] = true;  // right of the last column
    profile->wallH[LevelProfile::Index(0, 2)] = true;  // below the bottom row
    Build();
    Step();
    EXPECT_EQ(host::SceneObject::Find("WallV_2x2"), nullptr);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (Side d : Utils::straightSides) EXPECT_FALSE(S(x, y)->wallMask[d]);
}

// The grid holds the colour and powerUps the kind of bomb, so both must follow the chip. The
// chip's parentSlot is the cell's slotForChip, while its scene parent is the cell's object.
TEST_F(SlotTest, SetChipRecordsTheChipAndItsPower) {
    Board(3, 3);
    NoChips();
    Build();
    Chip* bomb = fa->GetNewCrossBomb(1, 1, S(1, 1)->sceneObject()->position(), 2);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->sceneObject()->name(), "CrossBomb_Blue");
    EXPECT_EQ(GridChip(1, 1), 2);
    EXPECT_EQ(F().powerUps[1][1], bomb->powerId);
    EXPECT_EQ(S(1, 1)->GetChip(), bomb);
    EXPECT_EQ(bomb->parentSlot.Get(), S(1, 1)->slotForChip.Get());
    EXPECT_EQ(bomb->sceneObject()->parent(), S(1, 1)->sceneObject());
}

TEST_F(SlotTest, PuttingAChipIntoAFullCellOrphansTheOldOne) {
    Board(3, 3);
    NoChips();
    Build();
    const auto p = S(1, 1)->sceneObject()->position();
    Chip* a = fa->GetNewSimpleChip(1, 1, p, 0);
    // Made for cell (0, 0) but standing at (1, 1), so the move below changes its owner without any
    // travel. Afterwards (0, 0) must read -1, the grid's mark for no chip.
    Chip* b = fa->GetNewSimpleChip(0, 0, p, 3);
    S(1, 1)->SetChip(b);
    EXPECT_EQ(a->parentSlot.Get(), nullptr);
    EXPECT_TRUE(a->sceneObject());  // not destroyed
    EXPECT_EQ(S(1, 1)->GetChip(), b);
    EXPECT_EQ(GridChip(1, 1), 3);
    EXPECT_EQ(GridChip(0, 0), -1);
    EXPECT_EQ(S(0, 0)->GetChip(), nullptr);
}

TEST_F(SlotTest, MovingAChipDownUpdatesBothGridEntries) {
    Board(3, 3);
    NoChips();
    Build();
    Chip* c = fa->GetNewSimpleChip(1, 1, S(1, 1)->sceneObject()->position(), 4);
    S(1, 0)->SetChip(c);
    EXPECT_EQ(GridChip(1, 1), -1);
    EXPECT_EQ(GridChip(1, 0), 4);
    EXPECT_EQ(S(1, 1)->GetChip(), nullptr);
    EXPECT_EQ(c->parentSlot->slot.Get(), S(1, 0));
    // The chip keeps its place in the world and travels there by itself.
    EXPECT_EQ(c->sceneObject()->position(), S(1, 1)->sceneObject()->position());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(RestsAt(1, 0));
}

// The cell lets go of a crushed chip at once, but the grid keeps its colour even after the chip is
// gone. A grid entry alone therefore does not prove that a chip is there; ask GetChip.
TEST_F(SlotTest, DestroyedChipLeavesItsGridEntry) {
    Board(1, 1);
    NoChips();
    Build();
    Chip* c = fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 1);
    Settle();
    S(0, 0)->CrushChip();
    EXPECT_EQ(S(0, 0)->GetChip(), nullptr);
    EXPECT_TRUE(c->destroing);
    Settle();
    EXPECT_EQ(c->parentSlot.Get(), nullptr);
    EXPECT_EQ(GridChip(0, 0), 1);
    S(0, 0)->CrushChip();  // empty: nothing
}

TEST_F(SlotTest, CrushingAChipOnABlockedCellKeepsItHeld) {
    Board(1, 1);
    BlockCode(0, 0, 5);
    Build();
    Chip* c = ChipAt(0, 0);
    ASSERT_NE(c, nullptr);
    S(0, 0)->CrushChip();  // the branch takes the hit
    EXPECT_EQ(fa->GetBlock(0, 0), nullptr);
    EXPECT_EQ(S(0, 0)->GetChip(), c);
    EXPECT_FALSE(c->destroing);
}

// The chip falls from (0, 4) to (0, 3), above the block at (0, 2). From (0, 0) the look up passes
// the empty (0, 1) and stops at the block; from (0, 3) it finds just the emptied (0, 4). The
// blocked cell itself still sees the chip, since the search begins one cell higher.
TEST_F(SlotTest, ChipShadowLooksUpTheColumnUntilAClosedCell) {
    Board(1, 5);
    NoChips();
    ChipCode(0, 4, 1);
    BlockCode(0, 2, 1);
    Build();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(RestsAt(0, 3));               // fell onto the block
    EXPECT_TRUE(S(0, 2)->GetChipShadow());    // the chip right above
    EXPECT_FALSE(S(0, 1)->GetChipShadow());   // the block shuts the chip out
    EXPECT_FALSE(S(0, 0)->GetChipShadow());
    EXPECT_FALSE(S(0, 3)->GetChipShadow());   // the cell itself does not count
}

}  // namespace
