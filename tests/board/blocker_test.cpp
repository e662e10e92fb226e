/*
 * Tests what stands in a chip's way on the board: jelly, blocks, branches and weed. Each test
 * edits the level profile, calls Build, then hits cells through FieldAssistant or the blocker
 * itself and compares the objects with the grid's codes. The session's event counter ties the
 * cases together: blocks, branches and weed ignore a hit in the event they are stamped with, so
 * NextEvent must come between hits that should both count, while jelly takes every hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/board_fixture.h"
#include "host/sprite_renderer.h"

using namespace board_test;

namespace {

class BlockerTest : public BoardFixture {
protected:
    // Counts effects by the name of their scene object. Only root objects are looked at, so an
    // effect parented to a slot would be missed; templates and objects already awaiting
    // destruction are left out.
    int Effects(const std::string& name) const {
        int n = 0;
        for (host::SceneObject* go : host::Scene::RootObjects())
            if (go->name() == name && !go->IsTemplate() && !go->IsDestroyPending()) ++n;
        return n;
    }
    // Puts the chip straight at its cell's position instead of letting it fly in from above. The
    // cell must have a slot, as S is dereferenced unchecked.
    Chip* Put(int x, int y, int id = 0) { return fa->GetNewSimpleChip(x, y, S(x, y)->sceneObject()->position(), id); }
};

// --- Jelly ---------------------------------------------------------------------------------

TEST_F(BlockerTest, JellyLosesALevelPerHitEvenWithinOneEvent) {
    Board(2, 1);
    JellyLevel(0, 0, 3);
    Build();
    Jelly* j = fa->GetJelly(0, 0);
    fa->JellyCrush(0, 0);
    // The sprite index is one less than the level: level 2 shows sprite 1. Two more hits in the
    // same event take the level to 1 and then remove the jelly.
    EXPECT_EQ(j->level, 2);
    EXPECT_EQ(j->shownSprite, 1);
    EXPECT_EQ(Effects("JellyCrush"), 1);
    fa->JellyCrush(0, 0);
    fa->JellyCrush(0, 0);
    EXPECT_EQ(fa->GetJelly(0, 0), nullptr);  // gone for the cell at once
    EXPECT_EQ(Effects("JellyCrush"), 3);
    fa->JellyCrush(0, 0);  // the jelly on its way out takes no more hits
    EXPECT_EQ(Effects("JellyCrush"), 3);
    Step();
    // The cell forgets the jelly at the last hit, but the scene object is only looked for after a
    // frame has passed.
    EXPECT_EQ(host::SceneObject::Find("Jelly_0x0"), nullptr);
    EXPECT_EQ(F().jellies[0][0], 3);  // the grid keeps the build-time level
    fa->JellyCrush(1, 0);             // no jelly: nothing
    fa->JellyCrush(5, 5);
    EXPECT_EQ(Effects("JellyCrush"), 3);
}

TEST_F(BlockerTest, JellyShowsItsLevelOnItsRenderer) {
    // The renderer goes on the template before Build, since the jelly on the board is a copy of
    // it.
    content->content.at("Jelly")->AddBehaviour<host::SpriteRenderer>();
    Board(1, 1);
    JellyLevel(0, 0, 2);
    Build();
    Step();
    Jelly* j = fa->GetJelly(0, 0);
    ASSERT_TRUE(j->sr);
    // Sprite names count from 1, unlike shownSprite: level 2 is "jelly2". The hit below changes
    // the sprite with no frame in between.
    EXPECT_EQ(j->sr->sprite.name(), "jelly2");
    j->JellyCrush();
    EXPECT_EQ(j->sr->sprite.name(), "jelly1");
}

// --- Blocks --------------------------------------------------------------------------------

struct BlockHitCase {
    const char* name;
    int level;
    int hits;
    // When false, all the hits fall into one event and only the first counts.
    bool newEventEachHit;
    int left;  // level afterwards; 0: removed
};

class BlockHitTest : public BlockerTest, public ::testing::WithParamInterface<BlockHitCase> {};

TEST_P(BlockHitTest, OneHitPerEvent) {
    const BlockHitCase c = GetParam();
    Board(1, 2);
    BlockCode(0, 0, c.level);
    Build();
    auto* block = dynamic_cast<Block*>(fa->GetBlock(0, 0));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < c.hits; ++i) {
        // The first hit needs no NextEvent, because the build's own event already comes after the
        // block was made. For "oneEvent" the level goes 3 to 2 and the other two hits are ignored;
        // for "threeEvents" it goes 3, 2, 1, removed.
        if (c.newEventEachHit && i > 0) NextEvent();
        fa->BlockCrush(0, 0, false);
    }
    EXPECT_EQ(GridBlock(0, 0), c.left);
    if (c.left == 0) {
        EXPECT_EQ(fa->GetBlock(0, 0), nullptr);
        EXPECT_TRUE(S(0, 0)->gravity);
        Step();
        EXPECT_EQ(host::SceneObject::Find("Block_0x0"), nullptr);
    } else {
        EXPECT_EQ(block->level, c.left);
        EXPECT_EQ(block->shownSprite, c.left - 1);
        EXPECT_FALSE(S(0, 0)->gravity);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BlockHitTest,
                         ::testing::Values(BlockHitCase{"threeEvents", 3, 3, true, 0},
                                           BlockHitCase{"oneEvent", 3, 3, false, 2},
                                           BlockHitCase{"twoOfThree", 3, 2, true, 1},
                                           BlockHitCase{"single", 1, 1, false, 0}),
                         [](const ::testing::TestParamInfo<BlockHitCase>& p) { return std::string(p.param.name); });

TEST_F(BlockerTest, BlockIgnoresHitsInTheEventItWasMadeIn) {
    Board(1, 1);
    BlockCode(0, 0, 2);
    Build();
    auto* block = dynamic_cast<Block*>(fa->GetBlock(0, 0));
    EXPECT_EQ(block->eventCountBorn, 0);  // made before the build's own event
    fa->BlockCrush(0, 0, false);
    EXPECT_EQ(block->level, 1);
    // A hit stamps the block with the current event, which is how a second hit in that event is
    // recognised and ignored.
    EXPECT_EQ(block->eventCountBorn, session->eventCount);
    EXPECT_EQ(Effects("BlockCrush"), 1);
}

TEST_F(BlockerTest, AFreedBlockCellPassesChipsAgain) {
    Board(1, 3);
    NoChips();
    BlockCode(0, 1, 1);
    Build();
    Chip* c = Put(0, 2);
    Settle();
    // The block at (0,1) holds the chip up in the top row. Once it is crushed, the chip falls two
    // cells to the bottom.
    EXPECT_EQ(ChipAt(0, 2), c);
    fa->BlockCrush(0, 1, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(0, 0), c);
}

// --- Branches ------------------------------------------------------------------------------

TEST_F(BlockerTest, BranchHoldsItsChipUntilTheChipIsDestroyed) {
    Board(1, 2);
    // Leaves the cell below the branch empty, so the held chip has somewhere to fall once it is
    // free.
    NoChips();
    BlockCode(0, 1, 5);
    Build();
    Chip* held = ChipAt(0, 1);  // a branch cell without a chip gets a random one
    ASSERT_NE(held, nullptr);
    auto* branch = dynamic_cast<Branch*>(fa->GetBlock(0, 1));
    ASSERT_NE(branch, nullptr);
    EXPECT_FALSE(S(0, 1)->slotGravity->enabled());
    EXPECT_FALSE(S(0, 1)->gravity);
    Settle();
    Step(30);
    EXPECT_TRUE(RestsAt(0, 1));

    NextEvent();
    fa->BlockCrush(0, 0, true);  // a match beside it
    EXPECT_EQ(fa->GetBlock(0, 1), branch);

    held->DestroyChip();  // the chip's destruction breaks the branch instead
    // The branch absorbs the destruction: the chip survives and is the same object that later
    // lands in the cell below.
    EXPECT_FALSE(held->destroing);
    EXPECT_EQ(fa->GetBlock(0, 1), nullptr);
    EXPECT_EQ(GridBlock(0, 1), 0);
    EXPECT_TRUE(S(0, 1)->gravity);
    EXPECT_EQ(Effects("BranchCrush"), 1);
    ASSERT_TRUE(driver.StepUntil([&] { return ChipAt(0, 0) == held && RestsAt(0, 0); }, 5));
    EXPECT_TRUE(S(0, 1)->slotGravity->enabled());
}

TEST_F(BlockerTest, BranchTakesOneHitPerEvent) {
    Board(1, 1);
    BlockCode(0, 0, 5);
    Build();
    auto* branch = dynamic_cast<Branch*>(fa->GetBlock(0, 0));
    // Set by hand because a branch fresh from Build is stamped with an earlier event and would
    // break at the first hit.
    branch->eventCountBorn = session->eventCount;  // as if made in this event
    branch->BlockCrush();
    EXPECT_EQ(fa->GetBlock(0, 0), branch);
    NextEvent();
    branch->BlockCrush();
    EXPECT_EQ(fa->GetBlock(0, 0), nullptr);
}

// --- Radius hits ---------------------------------------------------------------------------

TEST_F(BlockerTest, RadiusHitsStraightNeighboursEvenAcrossWalls) {
    Board(3, 3);
    BlockCode(1, 2, 2);  // above, behind a wall
    WallH(1, 1);
    BlockCode(0, 1, 4);  // left: weed
    BlockCode(2, 1, 5);  // right: branch, not hit by matches beside it
    BlockCode(0, 0, 1);  // diagonal: out of reach
    ChipCode(1, 0, 9);   // below, behind a wall: a stone
    WallH(1, 0);
    Build();
    Settle();
    Chip* stone = ChipAt(1, 0);
    ASSERT_NE(stone, nullptr);
    // Hits the centre cell's four straight neighbours. The block above drops from 2 to 1, the weed
    // on the left goes at one hit and the stone below is destroyed; the branch on the right and
    // the diagonal block are untouched.
    fa->BlockCrush(1, 1, true);
    EXPECT_EQ(dynamic_cast<Block*>(fa->GetBlock(1, 2))->level, 1);
    EXPECT_EQ(fa->GetBlock(0, 1), nullptr);
    EXPECT_NE(fa->GetBlock(2, 1), nullptr);
    EXPECT_EQ(dynamic_cast<Block*>(fa->GetBlock(0, 0))->level, 1);
    EXPECT_TRUE(stone->destroing);
    fa->BlockCrush(1, 1, true);  // the same event again: nothing more
    EXPECT_EQ(dynamic_cast<Block*>(fa->GetBlock(1, 2))->level, 1);
}

TEST_F(BlockerTest, RadiusHitsTheCentreToo) {
    Board(1, 1);
    BlockCode(0, 0, 2);
    Build();
    fa->BlockCrush(0, 0, true);
    EXPECT_EQ(dynamic_cast<Block*>(fa->GetBlock(0, 0))->level, 1);
}

// --- Weed ----------------------------------------------------------------------------------

TEST_F(BlockerTest, WeedHitRemembersTheSwapAndLeavesTheList) {
    Board(1, 1);
    BlockCode(0, 0, 4);
    Build();
    // An arbitrary number, easy to recognise when the hit copies it into the static
    // lastSwapWithCrush.
    session->swapEvent = 7;
    auto* weed = dynamic_cast<Weed*>(fa->GetBlock(0, 0));
    weed->BlockCrush();
    EXPECT_TRUE(weed->destroying);
    EXPECT_EQ(Weed::lastSwapWithCrush, 7);
    EXPECT_TRUE(Weed::all.empty());
    EXPECT_EQ(GridBlock(0, 0), 0);
    EXPECT_TRUE(S(0, 0)->gravity);
    EXPECT_EQ(Effects("WeedCrush"), 1);
    // A new event rules out the once-per-event rule, so it is the destroying flag that makes the
    // next hit do nothing.
    NextEvent();
    weed->BlockCrush();  // already on its way out
    EXPECT_EQ(Effects("WeedCrush"), 1);
}

TEST_F(BlockerTest, WeedGrowsOverANeighbourAndItsChip) {
    // In a single column with the weed at the bottom, the cell above is the only place to grow, so
    // the outcome needs no seed.
    Board(1, 3);
    NoChips();
    BlockCode(0, 0, 4);
    Build();
    Chip* c = Put(0, 1, 2);
    Settle();
    ASSERT_EQ(ChipAt(0, 1), c);
    // Read before growing: swallowing the chip of colour 2 must lower that colour's remaining
    // count by one.
    const int colourLeft = session->countOfEachTargetCount[2];
    Weed::Grow();
    EXPECT_EQ(Weed::all.size(), 2u);
    auto* grown = dynamic_cast<Weed*>(fa->GetBlock(0, 1));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->sceneObject()->name(), "New_Weed");
    EXPECT_EQ(grown->sceneObject()->parent(), S(0, 1)->sceneObject());
    EXPECT_EQ(grown->slot.Get(), S(0, 1));
    EXPECT_EQ(GridBlock(0, 1), 4);
    EXPECT_FALSE(S(0, 1)->gravity);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(session->countOfEachTargetCount[2], colourLeft - 1);  // hidden, not destroyed
    EXPECT_EQ(Effects("WeedCrush"), 1);

    grown->BlockCrush();  // made in this event: ignored
    EXPECT_EQ(fa->GetBlock(0, 1), grown);
    NextEvent();
    grown->BlockCrush();
    EXPECT_EQ(fa->GetBlock(0, 1), nullptr);
}

TEST_F(BlockerTest, GrownWeedShadowsTheColumnBelowIt) {
    Board(2, 3);
    NoChips();
    Generator(0, 2);
    Generator(1, 2);
    BlockCode(1, 2, 4);
    WallH(1, 1);  // the weed can only grow to the left
    Build();
    Step();
    EXPECT_FALSE(S(0, 0)->GetShadow());
    Weed::Grow();
    ASSERT_NE(dynamic_cast<Weed*>(fa->GetBlock(0, 2)), nullptr);
    // The weed now covers the generator's cell at the top of the column, so every cell of the
    // column counts as shadowed.
    EXPECT_TRUE(S(0, 2)->GetShadow());
    EXPECT_TRUE(S(0, 1)->GetShadow());
    EXPECT_TRUE(S(0, 0)->GetShadow());
}

TEST_F(BlockerTest, EnclosedWeedDoesNotGrow) {
    Board(3, 3);
    NoChips();
    BlockCode(1, 1, 4);
    Hole(1, 2);          // above: a hole
    BlockCode(1, 0, 1);  // below: a block
    WallV(0, 1);         // left: a wall
    BlockCode(2, 0, 1);  // keeps the sugar drop on the right in place
    Build();
    // Each side refuses the weed for a different reason: hole, block, wall, sugar drop. The drop
    // is added after Build, because it needs the slot's position.
    fa->GetSugarChip(2, 1, S(2, 1)->sceneObject()->position());  // right: a sugar drop
    Settle();
    Weed::Grow();
    EXPECT_EQ(Weed::all.size(), 1u);
    EXPECT_EQ(GridBlock(2, 1), 0);
    EXPECT_EQ(GridBlock(0, 1), 0);
    EXPECT_EQ(Effects("WeedCrush"), 0);
}

TEST_F(BlockerTest, WeedGrowthPicksAmongAllSidesOfAllWeeds) {
    int grownLeft = 0, grownRight = 0;
    for (int i = 0; i < 30; ++i) {
        // Fixed seeds, 500 to 529, make the rounds repeatable. Each round lays and builds the
        // board anew, so growth starts from one weed.
        host::Random::InitState(500 + static_cast<std::uint64_t>(i));
        Board(3, 1);
        NoChips();
        BlockCode(1, 0, 4);
        Build();
        Weed::Grow();
        if (fa->GetBlock(0, 0)) ++grownLeft;
        if (fa->GetBlock(2, 0)) ++grownRight;
    }
    // Every round grows exactly one weed. An even choice gives about 15 per side, so the bounds
    // below only catch a strongly lopsided pick.
    EXPECT_EQ(grownLeft + grownRight, 30);
    EXPECT_GT(grownLeft, 3);
    EXPECT_GT(grownRight, 3);
}

TEST_F(BlockerTest, RemovingTheBoardEmptiesTheWeedList) {
    Board(2, 1);
    BlockCode(0, 0, 4);
    BlockCode(1, 0, 4);
    Build();
    EXPECT_EQ(Weed::all.size(), 2u);
    fa->RemoveField();
    EXPECT_TRUE(Weed::all.empty());
    Weed::Grow();  // nothing to grow from
}

}  // namespace
