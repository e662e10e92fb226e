/*
 * Exercises the two kinds of cell that bring chips into a place: generators, which create a chip
 * in their own empty cell, and teleports, which hand a resting chip over to a target cell. Board
 * tests first describe the level through fixture calls such as Board, NoChips, Generator and
 * Teleport, then call Build, then advance frames and read cells, chips and session counters back.
 * Changes to the profile therefore come before Build, while changes to the session or to a
 * teleport's delay come after it. The test of teleport codes needs no board, only a profile
 * height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/board_fixture.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"

using namespace board_test;

namespace {

class GeneratorTest : public BoardFixture {
protected:
    // A column of `h` empty cells with a generator on top.
    void Column(int h) {
        // Build is left to the caller, so a test can still add a block or change the profile
        // first.
        Board(1, h);
        NoChips();
        Generator(0, h - 1);
    }
    // Game times at which a new chip appeared, while stepping `frames` frames.
    std::vector<float> SpawnTimes(long frames) {
        // A spawn is recognised by a rise in the chip count from one frame to the next. Two chips
        // made in one frame would give one entry, and a chip lost in the same frame would hide a
        // spawn, so this suits boards where nothing is removed.
        std::vector<float> times;
        int seen = CountChips();
        for (long i = 0; i < frames; ++i) {
            Step();
            const int now = CountChips();
            if (now > seen) times.push_back(host::Clock::time());
            seen = now;
        }
        return times;
    }
};

TEST_F(GeneratorTest, SpawnsIntoItsEmptyCellFromJustAbove) {
    Column(3);
    Build();
    Step();
    Chip* c = ChipAt(0, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chipType, "SimpleChip");
    const host::Vector3 cell = S(0, 2)->sceneObject()->position();
    // The chip starts 0.2 above its cell; the tolerance of 0.05 leaves room for movement within
    // the frame just stepped.
    EXPECT_NEAR(c->sceneObject()->position().y, cell.y + 0.2f, 0.05f);
    EXPECT_GE(c->id, 0);
    ASSERT_TRUE(driver.StepUntil([this] { return RestsAt(0, 0) && RestsAt(0, 1) && RestsAt(0, 2); }, 10));
    // Counted only once all three cells hold resting chips, so a later rise could only come from a
    // generator that ignores its full cell.
    const int n = CountChips();
    Step(60);
    EXPECT_EQ(CountChips(), n);  // a full column makes nothing more
}

TEST_F(GeneratorTest, SpawnsAtMostOnceInEveryDelay) {
    Column(6);
    Build();
    const std::vector<float> times = SpawnTimes(240);
    // Three times give at least two gaps to compare; with fewer, the loop below could pass without
    // checking anything.
    ASSERT_GE(times.size(), 3u);
    // Times are differences of float clock values, so 1e-4 is allowed for rounding below the delay
    // of 0.15.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.15f - 1e-4f) << i;
}

TEST_F(GeneratorTest, NewColoursComeThroughTheColourMask) {
    Board(1, 2);
    NoChips();
    Generator(0, 1);
    profile->chipCount = 2;
    Build();
    ASSERT_TRUE(driver.StepUntil([this] { return RestsAt(0, 0) && RestsAt(0, 1); }, 10));
    for (int y = 0; y < 2; ++y) {
        const int id = ChipAt(0, y)->id;
        // With two colours in play, the ids are compared with the first two mask entries and not
        // with 0 and 1, because the mask decides which colour a level colour is shown as.
        EXPECT_TRUE(id == session->colorMask[0] || id == session->colorMask[1]) << id;
    }
}

struct PortionCase {
    float portion;
    bool stones;
};

// Portions of 0 and 1 make the outcome certain for each spawned chip, so the test needs no seed
// and no statistics.
class StonePortionTest : public GeneratorTest, public ::testing::WithParamInterface<PortionCase> {};

TEST_P(StonePortionTest, DecidesBetweenStoneAndColour) {
    Column(5);
    profile->stonePortion = GetParam().portion;
    Build();
    // The fifth chip counts as soon as it exists, so the wait also asks for gravity to be 0, when
    // no chip is falling any more.
    ASSERT_TRUE(driver.StepUntil([this] { return CountChips() == 5 && session->gravity == 0; }, 20));
    for (int y = 0; y < 5; ++y) {
        Chip* c = ChipAt(0, y);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetBehaviour<StoneChip>() != nullptr, GetParam().stones) << y;
        EXPECT_EQ(c->sceneObject()->name() == "Stone", GetParam().stones);
    }
}

INSTANTIATE_TEST_SUITE_P(Portion, StonePortionTest, ::testing::Values(PortionCase{0.0f, false}, PortionCase{1.0f, true}));

TEST_F(GeneratorTest, ABlockedGeneratorNeverSpawns) {
    Column(3);
    // The block sits on the generator's own cell, the top one of three; the cells below stay open
    // and empty.
    BlockCode(0, 2, 2);
    Build();
    Step(120);
    EXPECT_EQ(CountChips(), 0);
}

TEST_F(GeneratorTest, NothingSpawnsWhileTheGateIsClosed) {
    Column(3);
    Build();
    // A non-zero matching counter closes the gate, although the generator's cell is empty for all
    // 60 frames.
    session->matching = 1;
    Step(60);
    EXPECT_EQ(CountChips(), 0);
    session->matching = 0;
    // Two frames are enough for the first chip and too short for a second one, hence exactly one
    // below.
    Step(2);
    EXPECT_EQ(CountChips(), 1);
}

TEST_F(GeneratorTest, OwedSugarDropsComeAfterTheFirstSwap) {
    Column(4);
    Build();
    session->creatingSugarTask = 1;
    Step(2);
    EXPECT_EQ(ChipAt(0, 3)->chipType, "SimpleChip");  // no swap yet
    EXPECT_EQ(session->creatingSugarTask, 1);
    // Clearing this flag stands in for the player's first swap; until then the owed drop stays in
    // creatingSugarTask and the generator makes ordinary chips.
    session->firstChipGeneration = false;
    ASSERT_TRUE(driver.StepUntil([this] { return CountChips("Sugar") == 1; }, 5));
    // Making the drop pays off the debt, so the 60 further frames must not bring a second one.
    EXPECT_EQ(session->creatingSugarTask, 0);
    Step(60);
    EXPECT_EQ(CountChips("Sugar"), 1);
}

// --- Teleports ---------------------------------------------------------------------------

struct TeleportCodeCase {
    // The code counts profile cells from 1, twelve to a row, starting at the top left, while y
    // counts from the bottom. Code 13 at height 9 is index 12, so column 0 of row 1, and y is 9 -
    // 1 - 1 = 7. Code 27 at height 5 is index 26, so column 2 of row 2, and y is 2.
    int code, height;
    int x, y;
};

class TeleportCodeTest : public BoardFixture, public ::testing::WithParamInterface<TeleportCodeCase> {};

TEST_P(TeleportCodeTest, NamesTheProfileCellOfItsTarget) {
    const TeleportCodeCase c = GetParam();
    // The height is needed to turn the row around: the same code lands on another y in a level of
    // another height.
    profile->height = c.height;
    const int2 p = SlotTeleport::ConvertIDtoPosition(c.code);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Codes, TeleportCodeTest,
                         ::testing::Values(TeleportCodeCase{13, 9, 0, 7}, TeleportCodeCase{1, 9, 0, 8},
                                           TeleportCodeCase{12, 9, 11, 8}, TeleportCodeCase{144, 12, 11, 0},
                                           TeleportCodeCase{27, 5, 2, 2}));

class TeleportTest : public BoardFixture {
protected:
    // Two empty columns of three, no generators; the teleport at the bottom of the left column
    // sends to the top of the right one.
    void Pair() {
        Board(2, 3);
        NoChips();
        Teleport(0, 0, 1, 2);
    }
    // Valid only after Build and on boards whose teleport sits at (0, 0); the start order test
    // places its teleport elsewhere and does without it.
    SlotTeleport* Port() const { return S(0, 0)->GetBehaviour<SlotTeleport>(); }
};

TEST_F(TeleportTest, StartMarksTheTargetAndBothEnds) {
    Pair();
    Build();
    // Board cell (1, 2) is in the top row of a board three high, which is profile row 0; the added
    // 1 is there because codes start at 1. The target cell itself is looked at only after a frame
    // has run.
    EXPECT_EQ(Port()->targetID, 1 + static_cast<int>(LevelProfile::Index(1, 0)));
    Step();
    EXPECT_EQ(Port()->target.Get(), S(1, 2));
    EXPECT_TRUE(S(1, 2)->teleportTarget);
    int marks = 0;
    for (auto* go : {S(0, 0)->sceneObject(), S(1, 2)->sceneObject()})
        for (host::SceneObject* child : go->children())
            if (child->name() == "ShineEffect") ++marks;
    EXPECT_EQ(marks, 2);
    host::SceneObject* low = S(0, 0)->sceneObject()->FindChild("ShineEffect");
    ASSERT_NE(low, nullptr);
    // The mark hangs below the sending cell and is turned upside down, while the one at the target
    // sits the same distance above its cell.
    EXPECT_EQ(low->position(), S(0, 0)->sceneObject()->position() - host::Vector3(0, 1 / 2.7f, 0));
    EXPECT_EQ(low->localAngles(), host::Vector3(180, 0, 0));
    host::SceneObject* high = S(1, 2)->sceneObject()->FindChild("ShineEffect");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->position(), S(1, 2)->sceneObject()->position() + host::Vector3(0, 1 / 2.7f, 0));
}

TEST_F(TeleportTest, CellsBelowATargetAreLitWhateverTheStartOrder) {
    // The teleport's cell starts after the cells of the target's column.
    Board(2, 3);
    NoChips();
    Teleport(1, 2, 0, 1);
    Build();
    Step();
    EXPECT_FALSE(S(0, 1)->GetShadow());
    EXPECT_FALSE(S(0, 0)->GetShadow());
    // The target acts as a source for the cells under it only; nothing feeds the cell above, so it
    // stays in shadow.
    EXPECT_TRUE(S(0, 2)->GetShadow());
}

TEST_F(TeleportTest, ARestingChipIsSentAndFallsOnFromTheTarget) {
    Pair();
    Build();
    Chip* c = fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 2);
    ASSERT_TRUE(driver.StepUntil([&] { return ChipAt(1, 0) == c && RestsAt(1, 0); }, 5));
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    // The grid entry has to be cleared along with the cell's chip, or the two records of the board
    // would disagree.
    EXPECT_EQ(GridChip(0, 0), -1);
}

TEST_F(TeleportTest, AChipOnItsWayIsNotSentBeforeItRests) {
    Pair();
    Build();
    Step();
    // The chip belongs to (0, 0) from the start but is placed one unit above the top cell, so it
    // has a long way to fall before it rests.
    Chip* c = fa->GetNewSimpleChip(0, 0, S(0, 2)->sceneObject()->position() + host::Vector3(0, 1, 0), 2);
    int framesOnTheWay = 0;
    bool restedBeforeSend = false;
    // lastTime is negative until the first send, which ends the loop; the 300 frames bound it if
    // no send happens.
    for (int i = 0; i < 300 && Port()->lastTime < 0; ++i) {
        const bool rested = RestsAt(0, 0);
        if (!rested) ++framesOnTheWay;
        Step();
        if (Port()->lastTime >= 0) restedBeforeSend = rested;  // the teleport acts before the chip moves
    }
    // Guards the test itself: a chip that rested almost at once would prove nothing about waiting.
    EXPECT_GT(framesOnTheWay, 10);
    EXPECT_TRUE(restedBeforeSend);
    ASSERT_TRUE(driver.StepUntil([&] { return ChipAt(1, 0) == c; }, 5));
}

TEST_F(TeleportTest, SendsAtMostOnceInEveryDelay) {
    Pair();
    Build();
    Step();
    // A long delay makes the pause clearly visible between two chips that are both ready to be
    // sent at once.
    Port()->delay = 1.0f;
    fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 1);
    ASSERT_TRUE(driver.StepUntil([this] { return ChipAt(0, 0) == nullptr; }, 2));
    const float first = Port()->lastTime;
    Chip* second = fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 3);
    // The result of this wait needs no check: if the second chip never left, lastTime would still
    // equal first and the difference of 0 would fail below.
    driver.StepUntil([&] { return ChipAt(0, 0) != second; }, 3);
    EXPECT_GE(Port()->lastTime - first, 1.0f - 1e-4f);
}

// A block code of 0 means that the cell in question has no block.
struct TeleportStopCase {
    const char* name;
    int targetBlock;
    int ownBlock;
};

class TeleportStopTest : public TeleportTest, public ::testing::WithParamInterface<TeleportStopCase> {};

TEST_P(TeleportStopTest, KeepsItsChip) {
    const TeleportStopCase c = GetParam();
    Pair();
    if (c.targetBlock) BlockCode(1, 2, c.targetBlock);
    // Under a branch the chip is written into the profile and comes with the board; in the other
    // case it is created after Build.
    if (c.ownBlock) {
        BlockCode(0, 0, c.ownBlock);
        ChipCode(0, 0, 1);
    }
    Build();
    if (!c.ownBlock) fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 2);
    Chip* mine = ChipAt(0, 0);
    ASSERT_NE(mine, nullptr);
    Step(60);
    EXPECT_EQ(ChipAt(0, 0), mine);
}

INSTANTIATE_TEST_SUITE_P(Refusals, TeleportStopTest,
                         ::testing::Values(TeleportStopCase{"targetBlocked", 1, 0},
                                           TeleportStopCase{"ownBranch", 0, 5}),
                         [](const ::testing::TestParamInfo<TeleportStopCase>& p) { return std::string(p.param.name); });

TEST_F(TeleportTest, KeepsItsChipWhileTheTargetIsFull) {
    // With a single row the chip on the target cannot fall away, so the target stays full
    // throughout.
    Board(2, 1);
    NoChips();
    Teleport(0, 0, 1, 0);
    Build();
    Chip* there = fa->GetNewSimpleChip(1, 0, S(1, 0)->sceneObject()->position(), 1);
    Chip* mine = fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 2);
    Step(60);
    EXPECT_EQ(ChipAt(0, 0), mine);
    EXPECT_EQ(ChipAt(1, 0), there);
}

TEST_F(TeleportTest, ATeleportToAHoleStaysIdle) {
    Board(2, 2);
    NoChips();
    Hole(1, 1);
    Teleport(0, 0, 1, 1);
    Build();
    Chip* mine = fa->GetNewSimpleChip(0, 0, S(0, 0)->sceneObject()->position(), 2);
    Step(30);
    // A hole gives no cell to point to, so the target stays null; the chip lies in the bottom row
    // and could leave only by the teleport.
    EXPECT_EQ(Port()->target.Get(), nullptr);
    EXPECT_EQ(ChipAt(0, 0), mine);
}

}  // namespace
