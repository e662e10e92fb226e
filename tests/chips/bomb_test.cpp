#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/bombs_fixture.h"

using bombs_test::BombsFixture;
using bombs_test::Cells;

namespace {

// Every cell of the rectangle x0..x1, y0..y1.
Cells Rect(int x0, int y0, int x1, int y1) {
    Cells out;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) out.insert({x, y});
    return out;
}

Cells Union(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct PlacedBomb {
    int x, y;
    Powerup kind;
    int id;
};

struct AreaCase {
    const char* name;
    std::vector<std::string> rows;
    // The first bomb is set off; the others wait in its way.
    std::vector<PlacedBomb> bombs;
    // The cells left empty once the board is quiet: the bombs' own cells and what they cleared.
    Cells cleared;
    int score;
};

// Four chips of colour 2 among filler chips of colours 3 to 5.
const std::vector<std::string> kBoard = {
    "..2..",  // y = 4
    ".2...",  // y = 3
    ".....",  // y = 2
    "2...2",  // y = 1
    ".....",  // y = 0
};

std::vector<AreaCase> AreaCases() {
    return {
        {"AreaBombInTheMiddle", kBoard, {{2, 2, Powerup::SimpleBomb, 0}}, Rect(1, 1, 3, 3), 8 * 5},
        {"AreaBombInACorner", kBoard, {{0, 0, Powerup::SimpleBomb, 0}}, Rect(0, 0, 1, 1), 3 * 5},
        {"AreaBombOnAnEdge", kBoard, {{4, 2, Powerup::SimpleBomb, 0}}, Rect(3, 1, 4, 3), 5 * 5},
        {"AreaBombBesideHoles",
         {".....", ".#...", "..#..", ".....", "....."},
         {{1, 2, Powerup::SimpleBomb, 0}},
         Cells{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}, {2, 3}},
         6 * 5},
        {"CrossBombClearsItsRowAndColumn", kBoard, {{1, 2, Powerup::CrossBomb, 0}},
         Union(Rect(0, 2, 4, 2), Rect(1, 0, 1, 4)), 8 * 5},
        {"CrossBombInACorner", kBoard, {{0, 4, Powerup::CrossBomb, 0}}, Union(Rect(0, 4, 4, 4), Rect(0, 0, 0, 4)),
         8 * 5},
        {"CrossBombAcrossAHole",
         {".....", ".....", "..#..", ".....", "....."},
         {{2, 0, Powerup::CrossBomb, 0}},
         Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 3}, {2, 4}},
         7 * 5},
        {"ColourBombStrikesItsColour", kBoard, {{2, 2, Powerup::ColorBomb, 2}},
         Cells{{2, 2}, {2, 4}, {1, 3}, {0, 1}, {4, 1}}, 4 * 10},
        {"ColourBombAloneInItsColour", kBoard, {{2, 2, Powerup::ColorBomb, 0}}, Cells{{2, 2}}, 0},
        // The area bomb catches the cross bomb, which goes off in turn; each chip scores once.
        {"AreaBombSetsOffACrossBomb",
         kBoard,
         {{1, 1, Powerup::SimpleBomb, 0}, {2, 2, Powerup::CrossBomb, 1}},
         Union(Rect(0, 0, 2, 2), Cells{{3, 2}, {4, 2}, {2, 3}, {2, 4}}),
         8 * 5 + 4 * 5},
        // The colour bomb strikes the area bomb of its colour too.
        {"ColourBombSetsOffABombOfItsColour",
         kBoard,
         {{4, 4, Powerup::ColorBomb, 2}, {2, 0, Powerup::SimpleBomb, 2}},
         Union(Cells{{4, 4}, {2, 4}, {1, 3}, {0, 1}, {4, 1}}, Rect(1, 0, 3, 1)),
         5 * 10 + 5 * 5},
    };
}

class BombAreaTest : public BombsFixture, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(BombAreaTest, ClearsItsAreaAndScoresWhatItCaught) {
    const AreaCase& c = GetParam();
    Draw(c.rows);
    for (const PlacedBomb& b : c.bombs) ASSERT_NE(Bomb(b.x, b.y, b.kind, b.id), nullptr);
    Step();
    SetOff(c.bombs.front().x, c.bombs.front().y);
    ASSERT_TRUE(Settle());
    Step(5);

    EXPECT_EQ(EmptyCells(), c.cleared);
    EXPECT_EQ(session->score, c.score);
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(Count<SimpleBomb>() + Count<CrossBomb>() + Count<ColorBomb>(), 0) << "every bomb went off and went";
}

INSTANTIATE_TEST_SUITE_P(Bombs, BombAreaTest, ::testing::ValuesIn(AreaCases()),
                         [](const ::testing::TestParamInfo<AreaCase>& p) { return std::string(p.param.name); });

// How long each blast holds the board still, and when it hits its area.
struct TimingCase {
    const char* name;
    Powerup kind;
    int id;
    // A cell of its area, and the frames before and after the hit.
    int hitX, hitY;
    long beforeHit, afterHit;
    // Frames at which `matching` is still held, and by which it is given back.
    long held, released;
};

class BombTimingTest : public BombsFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BombTimingTest, HoldsTheBoardWhileItClears) {
    const TimingCase& c = GetParam();
    Draw(kBoard);
    Bomb(2, 2, c.kind, c.id);
    Step();
    host::Ref<Chip> target = ChipAt(c.hitX, c.hitY);
    SetOff(2, 2);
    EXPECT_EQ(session->matching, 1);
    EXPECT_EQ(ChipAt(2, 2), nullptr) << "the bomb leaves its cell at once";

    Step(c.beforeHit);
    EXPECT_FALSE(target->destroing);
    Step(c.afterHit - c.beforeHit);
    EXPECT_TRUE(!target || target->destroing);
    Step(c.held - c.afterHit);
    EXPECT_GT(session->matching, 0);
    Step(c.released - c.held);
    EXPECT_EQ(session->matching, 0);
}

// At 60 frames a second: the area bomb hits at 0.1 s and lets go at 0.2 s, the cross and colour
// bombs hit at 0.3 s and let go at 0.4 s (the chips they destroy hold it as long, with their pause).
INSTANTIATE_TEST_SUITE_P(Bombs, BombTimingTest,
                         ::testing::Values(TimingCase{"Area", Powerup::SimpleBomb, 0, 3, 3, 4, 8, 10, 15},
                                           TimingCase{"Cross", Powerup::CrossBomb, 0, 2, 0, 16, 20, 22, 27},
                                           TimingCase{"Colour", Powerup::ColorBomb, 2, 2, 4, 16, 20, 22, 27}),
                         [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

struct JellyCase {
    const char* name;
    Powerup kind;
    int id;
    // Jelly left on the bomb's own cell, from 3 layers, and on a cell of its area, from 2.
    int ownLeft;
    int areaX, areaY, areaLeft;
};

class BombJellyTest : public BombsFixture, public ::testing::WithParamInterface<JellyCase> {};

int JellyLevel(int x, int y) {
    Jelly* j = host::FindBehaviour<Jelly>("Jelly_" + std::to_string(x) + "x" + std::to_string(y));
    return j && !j->sceneObject()->IsDestroyPending() ? j->level : 0;
}

TEST_P(BombJellyTest, HitsTheJellyOfItsCellAndItsArea) {
    const JellyCase& c = GetParam();
    jelly = {{{2, 2}, 3}, {{c.areaX, c.areaY}, 2}};
    Draw(kBoard);
    Bomb(2, 2, c.kind, c.id);
    Step();
    SetOff(2, 2);
    ASSERT_TRUE(Settle());
    Step();
    EXPECT_EQ(JellyLevel(2, 2), c.ownLeft);
    EXPECT_EQ(JellyLevel(c.areaX, c.areaY), c.areaLeft);
}

// The cross bomb hits its own cell's jelly twice: as it goes off and once more as it is removed.
INSTANTIATE_TEST_SUITE_P(Bombs, BombJellyTest,
                         ::testing::Values(JellyCase{"Area", Powerup::SimpleBomb, 0, 2, 1, 3, 1},
                                           JellyCase{"Cross", Powerup::CrossBomb, 0, 1, 2, 0, 1},
                                           JellyCase{"Colour", Powerup::ColorBomb, 2, 2, 1, 3, 1}),
                         [](const ::testing::TestParamInfo<JellyCase>& p) { return std::string(p.param.name); });

class ColourBombTest : public BombsFixture {};

// It aims a lightning in its colour at every chip of its colour before it strikes.
TEST_F(ColourBombTest, AimsALightningAtEachChipOfItsColour) {
    Draw(kBoard);
    Bomb(2, 2, Powerup::ColorBomb, 2);
    Step();
    SetOff(2, 2);
    Step();
    const auto lightnings = host::Scene::FindAll<Lightning>();
    ASSERT_EQ(lightnings.size(), 4u);
    Cells aimedAt;
    for (Lightning* l : lightnings) {
        EXPECT_EQ(l->bend, 3);
        EXPECT_EQ(l->color, Chip::colors[2]);
        Chip* c = l->end ? l->end->GetBehaviour<Chip>() : nullptr;
        ASSERT_NE(c, nullptr);
        Slot* cell = c->parentSlot->slot.Get();
        aimedAt.insert({cell->x, cell->y});
    }
    EXPECT_EQ(aimedAt, (Cells{{2, 4}, {1, 3}, {0, 1}, {4, 1}}));
}

// The strike scans the board afresh: a chip of its colour that arrived while it aimed is struck,
// one that left is not.
TEST_F(ColourBombTest, StrikesWhatStandsInTheCellsWhenItStrikes) {
    Draw(kBoard);
    Bomb(2, 2, Powerup::ColorBomb, 2);
    Step();
    SetOff(2, 2);
    Step(3);
    host::Ref<Chip> leaving = ChipAt(2, 4);
    leaving->ParentRemove();
    Chip* old = ChipAt(3, 0);
    old->ParentRemove();
    host::SceneObject::DestroyNow(old->sceneObject());
    host::Ref<Chip> arriving = fa->GetNewSimpleChip(3, 0, CellPos(3, 0), 2);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(leaving);
    EXPECT_FALSE(leaving->destroing);
    EXPECT_TRUE(!arriving || arriving->destroing);
    EXPECT_EQ(session->score, 4 * 10);
}

// A bomb whose chip the template makes indestructible never goes off.
TEST_F(ColourBombTest, AnIndestructibleBombNeverGoesOff) {
    Draw(kBoard);
    Chip* bomb = Bomb(2, 2, Powerup::SimpleBomb, 0);
    bomb->destroyable = false;
    Step();
    SetOff(2, 2);
    Step(30);
    EXPECT_EQ(ChipAt(2, 2), bomb);
    EXPECT_TRUE(EmptyCells().empty());
}

}  // namespace
