/*
 * Checks how a level profile becomes a board: cell positions, blockers, walls, first chips and
 * colours, then removal, rebuilding and the catalogue that copies the templates. Most tests edit
 * the profile through the fixture's helpers, call Build and compare the scene objects with the
 * grid behind F(). The later tests split the build into CreateCells and FillCells, which must run
 * in that order, and show that only the second draws random numbers. DescribeBoard turns a whole
 * board into one string, so two builds can be compared at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../support/board_fixture.h"

using namespace board_test;
using host::Vector3;

namespace {

class BoardConstructionTest : public BoardFixture {};

// Board size, cell, and the world position expected for that cell.
struct GeometryCase {
    int w, h, x, y;
    float wx, wy;
};

class BoardGeometryTest : public BoardFixture, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(BoardGeometryTest, CellSitsOnTheCentredGrid) {
    const GeometryCase c = GetParam();
    Board(c.w, c.h);
    Build();
    Slot* s = S(c.x, c.y);
    ASSERT_NE(s, nullptr);
    // Cells are 0.7 apart and centred on the origin: position = (index - (size - 1) / 2) * 0.7. In
    // a width of 9, column 0 lies at (0 - 4) * 0.7 = -2.8; in a width of 4 it lies at (0 - 1.5) *
    // 0.7 = -1.05.
    EXPECT_EQ(s->sceneObject()->position(), Vector3(c.wx, c.wy, 0));
    EXPECT_EQ(s->sceneObject()->name(), "Slot_" + std::to_string(c.x) + "x" + std::to_string(c.y));
    EXPECT_EQ(s->x, c.x);
    EXPECT_EQ(s->y, c.y);
    EXPECT_EQ(s->sceneObject()->parent(), fa->slotFolder.Get());
    EXPECT_EQ(fa->slots.at(std::to_string(c.x) + "x" + std::to_string(c.y)).Get(), s);
}

INSTANTIATE_TEST_SUITE_P(Cells, BoardGeometryTest,
                         ::testing::Values(GeometryCase{9, 9, 0, 0, -2.8f, -2.8f}, GeometryCase{9, 9, 8, 8, 2.8f, 2.8f},
                                           GeometryCase{9, 9, 4, 4, 0.0f, 0.0f}, GeometryCase{4, 3, 0, 0, -1.05f, -0.7f},
                                           GeometryCase{4, 3, 3, 2, 1.05f, 0.7f}, GeometryCase{1, 1, 0, 0, 0.0f, 0.0f}));

TEST_F(BoardConstructionTest, FolderAndSizes) {
    // Before the first build there is no field, and both sizes read 0 instead of failing.
    EXPECT_EQ(FieldAssistant::width(), 0);
    EXPECT_EQ(FieldAssistant::height(), 0);
    Board(5, 4);
    Build();
    EXPECT_EQ(fa->slotFolder->name(), "Slots");
    EXPECT_EQ(host::SceneObject::Find("Slots"), fa->slotFolder.Get());
    EXPECT_EQ(FieldAssistant::width(), 5);
    EXPECT_EQ(FieldAssistant::height(), 4);
    EXPECT_EQ(fa->slots.size(), 20u);
    // The build counts as an event itself, so play starts at 1.
    EXPECT_EQ(session->eventCount, 1);
}

TEST_F(BoardConstructionTest, ProfileRowsAreFlippedAndHolesHaveNoSlot) {
    Board(4, 3);
    // Written to the profile directly to show the flip: profile row r becomes board row height - 1
    // - r. With three rows, the hole in profile row 0 appears at (1,2), and the generator in row 2
    // at (2,0).
    profile->slot[LevelProfile::Index(1, 0)] = false;  // profile row 0 is the top row
    profile->generator[LevelProfile::Index(2, 2)] = true;
    Build();
    EXPECT_EQ(S(1, 2), nullptr);
    EXPECT_EQ(host::SceneObject::Find("Slot_1x2"), nullptr);
    EXPECT_NE(S(1, 0), nullptr);
    EXPECT_FALSE(F().GetSlot(1, 2));
    EXPECT_TRUE(S(2, 0)->generator);
    EXPECT_NE(S(2, 0)->GetBehaviour<SlotGenerator>(), nullptr);
    EXPECT_EQ(S(2, 2)->GetBehaviour<SlotGenerator>(), nullptr);
    EXPECT_TRUE(F().generator[2][0]);
}

TEST_F(BoardConstructionTest, QueriesOutsideTheBoardAndOnHolesReturnNone) {
    Board(3, 3);
    // The hole at (1,1) is the diagonal neighbour of both corners asked below, so those lookups
    // fail on a hole and not at the board's edge.
    Hole(1, 1);
    Build();
    EXPECT_EQ(fa->GetSlot(-1, 0), nullptr);
    EXPECT_EQ(fa->GetSlot(3, 0), nullptr);
    EXPECT_EQ(fa->GetSlot(0, 3), nullptr);
    EXPECT_EQ(fa->GetSlot(1, 1), nullptr);
    EXPECT_EQ(fa->GetJelly(1, 1), nullptr);
    EXPECT_EQ(fa->GetBlock(1, 1), nullptr);
    EXPECT_EQ(fa->GetNearSlot(0, 0, Side::Left), nullptr);
    EXPECT_EQ(fa->GetNearSlot(0, 0, Side::Bottom), nullptr);
    EXPECT_EQ(fa->GetNearSlot(0, 0, Side::Top), S(0, 1));
    EXPECT_EQ(fa->GetNearSlot(0, 0, Side::TopRight), nullptr);  // the hole
    EXPECT_EQ(fa->GetNearSlot(2, 2, Side::BottomLeft), nullptr);
    EXPECT_EQ(fa->GetNearSlot(2, 2, Side::Bottom), S(2, 1));
}

TEST_F(BoardConstructionTest, JellyAndBlockOnOneCell) {
    Board(4, 4);
    JellyLevel(1, 2, 2);
    BlockCode(1, 2, 1);
    Build();
    Jelly* jelly = fa->GetJelly(1, 2);
    ASSERT_NE(jelly, nullptr);
    EXPECT_EQ(jelly->level, 2);
    EXPECT_EQ(jelly->sceneObject()->name(), "Jelly_1x2");
    EXPECT_EQ(jelly->sceneObject()->parent(), S(1, 2)->sceneObject());
    auto* block = dynamic_cast<Block*>(fa->GetBlock(1, 2));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(block->sceneObject()->name(), "Block_1x2");
    EXPECT_EQ(block->slot.Get(), S(1, 2));
    EXPECT_FALSE(S(1, 2)->gravity);
    EXPECT_EQ(ChipAt(1, 2), nullptr);
    // -1 is the grid's value for a cell without a chip; 0 is already a colour.
    EXPECT_EQ(GridChip(1, 2), -1);
    EXPECT_EQ(F().jellies[1][2], 2);
    EXPECT_EQ(GridBlock(1, 2), 1);
    Step();
    // Both sprites are one less than the level: jelly 2 shows sprite 1, block 1 shows sprite 0.
    EXPECT_EQ(jelly->shownSprite, 1);
    EXPECT_EQ(block->shownSprite, 0);
}

TEST_F(BoardConstructionTest, BlockerKindsByCode) {
    Board(6, 1);
    // Column x gets blocker code x: 1 to 3 are blocks of that level, 4 is weed and 5 a branch.
    // Column 0 stays free for comparison.
    for (int x = 1; x <= 5; ++x) BlockCode(x, 0, x);
    Build();
    EXPECT_EQ(fa->GetBlock(0, 0), nullptr);
    for (int x = 1; x <= 3; ++x) {
        auto* b = dynamic_cast<Block*>(fa->GetBlock(x, 0));
        ASSERT_NE(b, nullptr) << x;
        EXPECT_EQ(b->level, x);
        EXPECT_EQ(ChipAt(x, 0), nullptr);
    }
    EXPECT_NE(dynamic_cast<Weed*>(fa->GetBlock(4, 0)), nullptr);
    EXPECT_EQ(fa->GetBlock(4, 0)->sceneObject()->name(), "Weed_4x0");
    EXPECT_EQ(ChipAt(4, 0), nullptr);
    EXPECT_NE(dynamic_cast<Branch*>(fa->GetBlock(5, 0)), nullptr);
    EXPECT_EQ(fa->GetBlock(5, 0)->sceneObject()->name(), "Branch_5x0");
    EXPECT_NE(ChipAt(5, 0), nullptr);  // a branch keeps its chip
    EXPECT_EQ(Weed::all.size(), 1u);
}

TEST_F(BoardConstructionTest, FirstChipsStartAboveTheBoardAndSettleInTheirCells) {
    Board(3, 3);
    ChipCode(0, 0, 9);
    Build();
    Chip* stone = ChipAt(0, 0);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->sceneObject()->name(), "Stone");
    // A chip starts above the board, not over its own cell: (0,0) lies at (-0.7, -0.7), yet its
    // stone begins at (0, 2).
    EXPECT_EQ(stone->sceneObject()->position(), Vector3(0, 2, 0));
    // session->gravity counts the chips still on their way, here all nine. It must be back at 0
    // once they have settled.
    EXPECT_EQ(session->gravity, 9);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            Chip* c = ChipAt(x, y);
            ASSERT_NE(c, nullptr);
            // Slot, parent and grid code are right while the chip is still in flight, so a cell
            // can be asked for its chip before that chip arrives.
            EXPECT_EQ(c->parentSlot.Get(), S(x, y)->slotForChip.Get());
            EXPECT_EQ(c->sceneObject()->parent(), S(x, y)->sceneObject());
            EXPECT_EQ(GridChip(x, y), c->id);
            if (c != stone) {
                EXPECT_EQ(c->sceneObject()->name(), std::string("Chip_") + kColors[c->id]);
            }
        }
    ASSERT_TRUE(Settle());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(RestsAt(x, y)) << x << "," << y;
}

TEST_F(BoardConstructionTest, AuthoredColoursGoThroughTheColourMask) {
    Board(3, 1);
    // Code n picks entry n - 1 of the shuffled mask: 1 reads colorMask[0] and 4 reads
    // colorMask[3]. -1 leaves the cell empty.
    ChipCode(0, 0, 1);
    ChipCode(1, 0, 4);
    ChipCode(2, 0, -1);
    Build();
    // The session and the field must hold the same mask, or chips and targets would disagree about
    // colours.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(session->colorMask[static_cast<std::size_t>(i)], F().colorMask[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ChipAt(0, 0)->id, session->colorMask[0]);
    EXPECT_EQ(ChipAt(1, 0)->id, session->colorMask[3]);
    EXPECT_EQ(ChipAt(2, 0), nullptr);
}

TEST_F(BoardConstructionTest, StoneOnABranchCellMakesNothing) {
    Board(2, 1);
    ChipCode(0, 0, 9);
    // A branch cell without an authored chip usually gets a random one. A stone code there
    // suppresses that as well, so the cell ends up with the branch alone.
    BlockCode(0, 0, 5);
    Build();
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_NE(fa->GetBlock(0, 0), nullptr);
}

TEST_F(BoardConstructionTest, SugarExitsOnlyOnSugarLevels) {
    Board(3, 3);
    SugarExit(1, 0);
    Build();
    EXPECT_FALSE(S(1, 0)->sugarDropSlot);
    EXPECT_EQ(host::SceneObject::Find("SugarDrop"), nullptr);

    // The exit stays in the profile; only the target changes, so the second build shows that the
    // target decides.
    profile->target = FieldTarget::SugarDrop;
    Build();
    EXPECT_TRUE(S(1, 0)->sugarDropSlot);
    EXPECT_FALSE(S(0, 0)->sugarDropSlot);
    host::SceneObject* mark = host::SceneObject::Find("SugarDrop");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parent(), S(1, 0)->sceneObject());
    EXPECT_EQ(mark->localPosition(), Vector3(0, -0.1f, 0));
}

TEST_F(BoardConstructionTest, WallsSitMidwayBetweenTheirCells) {
    Board(9, 9);
    WallV(2, 4);
    WallH(5, 6);
    Build();
    host::SceneObject* v = host::SceneObject::Find("WallV_2x4");
    ASSERT_NE(v, nullptr);
    // A wall is named after the cell on its left or below it. Columns 2 and 3 lie at -1.4 and
    // -0.7, so the wall stands at -1.05; row 4 is the middle row, at 0.
    EXPECT_EQ(v->position(), Vector3(-1.05f, 0, 0));
    EXPECT_EQ(v->parent(), S(2, 4)->sceneObject());
    Wall* wv = v->GetBehaviour<Wall>();
    EXPECT_EQ(wv->x, 2);
    EXPECT_EQ(wv->y, 4);
    EXPECT_FALSE(wv->h);
    EXPECT_TRUE(F().wallsV[2][4]);

    host::SceneObject* h = host::SceneObject::Find("WallH_5x6");
    ASSERT_NE(h, nullptr);
    // Column 5 lies at 0.7. Rows 6 and 7 lie at 1.4 and 2.1, which puts the wall at 1.75.
    // Horizontal walls are turned by -90 degrees.
    EXPECT_EQ(h->position(), Vector3(0.7f, 1.75f, 0));
    EXPECT_FLOAT_EQ(h->WorldRotationZ(), -90.0f);
    EXPECT_EQ(h->parent(), S(5, 6)->sceneObject());
    EXPECT_TRUE(h->GetBehaviour<Wall>()->h);
    EXPECT_TRUE(F().wallsH[5][6]);
}

TEST_F(BoardConstructionTest, RemoveFieldTakesTheBoardAwayAtOnce) {
    Board(3, 3);
    JellyLevel(0, 0, 1);
    BlockCode(1, 1, 4);
    Build();
    // A Ref turns false when its object is gone, so it can be tested after the removal, where a
    // raw pointer could not.
    host::Ref<host::SceneObject> folder = fa->slotFolder;
    fa->RemoveField();
    // No frame is stepped between the removal and these checks: the objects must be gone by the
    // time RemoveField returns.
    EXPECT_FALSE(folder);
    EXPECT_EQ(host::SceneObject::Find("Slot_0x0"), nullptr);
    EXPECT_EQ(host::SceneObject::Find("Jelly_0x0"), nullptr);
    EXPECT_EQ(CountChips(), 0);
    EXPECT_TRUE(Weed::all.empty());
    EXPECT_EQ(session->gravity, 0);  // the flying first chips gave their share back
    fa->RemoveField();               // no board: nothing to do
}

TEST_F(BoardConstructionTest, ARebuildInTheSameFrameStartsClean) {
    Board(3, 3);
    Build();
    // Three frames leave the first chips in mid-air, so the rebuild has to take back their share
    // of the gravity count.
    Step(3);
    Build();
    // Nine and not eighteen: the chips of the first board no longer count. The same goes for the
    // event number and the chip count below.
    EXPECT_EQ(session->gravity, 9);
    EXPECT_EQ(session->eventCount, 1);
    EXPECT_EQ(CountChips(), 9);
    // The name must lead to the new slot. If the old board lingered until the end of the frame,
    // Find could return its slot instead.
    EXPECT_EQ(host::SceneObject::Find("Slot_0x0"), S(0, 0)->sceneObject());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(session->gravity, 0);
}

TEST_F(BoardConstructionTest, CatalogueRefusesMissingKeysAndDuplicateNames) {
    EXPECT_EQ(content->GetItem("NoSuchTemplate"), nullptr);
    // A bare template with the same name and no Jelly behaviour. If it replaced the first one, the
    // copy below would have no Jelly.
    host::SceneObject* twin = host::SceneObject::CreateTemplate("Jelly");
    content->AddItem(twin, "again");
    host::SceneObject* copy = content->GetItem("Jelly", Vector3(1, 2, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetBehaviour<Jelly>(), nullptr);  // still the first one
    // zObj keeps the copy made last.
    EXPECT_EQ(content->zObj.Get(), copy);
    EXPECT_EQ(copy->position(), Vector3(1, 2, 0));
    Jelly* j = content->GetItem<Jelly>("Jelly");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->sceneObject()->parent(), nullptr);
    // The typed lookup gives the behaviour on the copy, and null when the item exists but lacks
    // that type.
    EXPECT_EQ(content->GetItem<Wall>("Jelly"), nullptr);
}

TEST_F(BoardConstructionTest, CatalogueIsBuiltFromAuthoredItemsOnCreation) {
    host::SceneObject* t = host::SceneObject::CreateTemplate("Thing");
    host::SceneObject* holder = host::SceneObject::CreateTemplate("Catalogue");
    holder->AddBehaviour<ContentAssistant>()->cItems.push_back({t, "misc"});
    // The catalogue object is itself a template, so its item list turns into the lookup map only
    // in the live copy made here, which also takes over ContentAssistant::main.
    host::SceneObject* live = host::SceneObject::CloneTemplate(holder);
    auto* c = live->GetBehaviour<ContentAssistant>();
    EXPECT_EQ(ContentAssistant::main, c);
    EXPECT_EQ(c->content.size(), 1u);
    host::SceneObject* copy = c->GetItem("Thing", Vector3(0, 0, 0), Vector3(0, 0, 45));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->localAngles(), Vector3(0, 0, 45));
}


// What the board holds, cell by cell: the cell, its chip, blocker and jelly by name and level,
// its walls; then where the random numbers stand and the session's counters.
std::string DescribeBoard(const FieldAssistant& fa, const SessionAssistant& session) {
    // Needs a built board, as fa.field is dereferenced at once. Cells go column by column in a
    // fixed order, so two equal boards give equal strings.
    std::string text;
    const Field& f = *fa.field;
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            text += std::to_string(x) + "x" + std::to_string(y) + ":";
            Slot* s = fa.GetSlot(x, y);
            if (!s) {
                text += "hole ";
                continue;
            }
            if (Chip* c = s->GetChip()) text += c->sceneObject()->name() + "/" + std::to_string(c->id);
            if (BlockInterface* b = fa.GetBlock(x, y)) text += " " + b->sceneObject()->name();
            if (Jelly* j = fa.GetJelly(x, y)) text += " jelly" + std::to_string(j->level);
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            // A wall lies between a cell and the next one, so the last column and the top row have
            // none to report, and the grid is not read there.
            if (x + 1 < f.width && f.wallsV[ux][uy]) text += " wallV";
            if (y + 1 < f.height && f.wallsH[ux][uy]) text += " wallH";
            text += " ";
        }
    }
    // The generator's position is part of the text, so two boards that look alike but drew a
    // different number of random values still compare as different.
    text += "| random " + std::to_string(host::Random::Position()) + " gravity " + std::to_string(session.gravity) +
            " events " + std::to_string(session.eventCount);
    for (int m : session.colorMask) text += " " + std::to_string(m);
    return text;
}

// Declared ahead because the two types need each other: the case holds a function taking the test,
// and the test takes the case as its parameter.
class BoardHalvesTest;
struct HalvesCase {
    const char* name;
    // Edits the profile before anything is built. It runs outside the class, which is why the
    // fixture's helpers are made public there.
    std::function<void(BoardHalvesTest&)> lay;
};

// The board's profile edited by a case of the table.
class BoardHalvesTest : public BoardFixture, public ::testing::WithParamInterface<HalvesCase> {
public:
    using BoardFixture::BlockCode;
    using BoardFixture::Board;
    using BoardFixture::ChipCode;
    using BoardFixture::Generator;
    using BoardFixture::Hole;
    using BoardFixture::JellyLevel;
    using BoardFixture::Powerup;
    using BoardFixture::SugarExit;
    using BoardFixture::Teleport;
    using BoardFixture::WallH;
    using BoardFixture::WallV;
    using BoardFixture::profile;
};

// The cells built, the random numbers seeded, then the chips put in: the board a seed gives is
// the one CreateField gives after the same seeding, and the cells drew no number.
TEST_P(BoardHalvesTest, CellsThenSeedThenChipsIsTheBoardOfThatSeed) {
    GetParam().lay(*this);
    constexpr std::uint64_t playSeed = 4242;
    host::Random::InitState(playSeed);
    // The reference board, built in one go from playSeed. It is described right away, since the
    // next build replaces it.
    Build();
    const std::string whole = DescribeBoard(*fa, *session);

    // A different seed, so that the cells cannot match the reference by accident of the
    // generator's state. Only the reseeding after CreateCells may decide the chips.
    host::Random::InitState(77);
    const std::uint64_t before = host::Random::Position();
    // Replaces the reference board with bare cells. Were a number drawn here, the board would
    // depend on more than the seed set before FillCells.
    ASSERT_TRUE(fa->CreateCells());
    EXPECT_EQ(host::Random::Position(), before) << "building the cells drew a random number";
    host::Random::InitState(playSeed);
    fa->FillCells();
    // Compares cells, chips, blockers, walls, the random position, counters and colour mask in one
    // step; on a mismatch both strings are printed.
    EXPECT_EQ(DescribeBoard(*fa, *session), whole);
    // Filled once: a second call puts in nothing more.
    const int chips = CountChips();
    fa->FillCells();
    EXPECT_EQ(CountChips(), chips);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardHalvesTest,
    ::testing::Values(HalvesCase{"RandomChips", [](BoardHalvesTest& b) { b.Board(6, 5); }},
                      HalvesCase{"EveryKindOfCell",
                                 [](BoardHalvesTest& b) {
                                     b.Board(7, 7);
                                     // Set so that the sugar exit below takes effect; on other
                                     // targets it is ignored.
                                     b.profile->target = FieldTarget::SugarDrop;
                                     b.Hole(3, 3);
                                     b.Generator(0, 6);
                                     b.Teleport(6, 0, 0, 6);
                                     b.SugarExit(2, 0);
                                     b.JellyLevel(1, 1, 2);
                                     b.JellyLevel(4, 4, 1);
                                     // Puts blocker codes 1 to 5 side by side in row 2, so one
                                     // board holds all three block levels, a weed and a branch.
                                     for (int code = 1; code <= 5; ++code) b.BlockCode(code, 2, code);
                                     b.ChipCode(5, 2, 0);  // a random colour under the branch
                                     b.ChipCode(0, 3, 9);
                                     b.ChipCode(1, 3, 4);
                                     b.Powerup(2, 5, 1);
                                     b.Powerup(3, 5, 3);
                                     b.WallV(2, 4);
                                     b.WallH(5, 4);
                                 }}),
    [](const ::testing::TestParamInfo<HalvesCase>& c) { return std::string(c.param.name); });

TEST_F(BoardConstructionTest, NoChipsWithoutCellsToFill) {
    Board(3, 3);
    fa->FillCells();  // no cells built yet
    EXPECT_EQ(CountChips(), 0);
    LevelProfile::main = nullptr;
    // Without a profile there is nothing to build from: CreateCells reports false, and the
    // FillCells after it must still do nothing.
    EXPECT_FALSE(fa->CreateCells());
    fa->FillCells();
    EXPECT_EQ(CountChips(), 0);
}

}  // namespace
