#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/bombs_fixture.h"

using bombs_test::BombsFixture;
using bombs_test::Cell;
using bombs_test::Cells;

namespace {

// --- The mix table ---------------------------------------------------------------------------

struct PairCase {
    const char* a;
    const char* b;
    // The effect template of the pair; "" when the pair does not mix.
    const char* effect;
};

const PairCase kPairs[] = {
    {"CrossBomb", "CrossBomb", "CrossCrossMixEffect"},
    {"SimpleBomb", "SimpleBomb", "SimpleSimpleMixEffect"},
    {"ColorBomb", "ColorBomb", "ColorColorMixEffect"},
    {"CrossBomb", "SimpleBomb", "SimpleCrossMixEffect"},
    {"SimpleBomb", "CrossBomb", "SimpleCrossMixEffect"},
    {"CrossBomb", "ColorBomb", "CrossColorMixEffect"},
    {"ColorBomb", "CrossBomb", "CrossColorMixEffect"},
    {"SimpleBomb", "ColorBomb", "SimpleColorMixEffect"},
    {"ColorBomb", "SimpleBomb", "SimpleColorMixEffect"},
    {"SimpleChip", "ColorBomb", ""},
    {"SimpleBomb", "SimpleChip", ""},
    {"SimpleChip", "SimpleChip", ""},
    {"SugarChip", "CrossBomb", ""},
    {"None", "SimpleBomb", ""},
    {"simplebomb", "SimpleBomb", ""},
};

TEST(BombMixTable, KnowsTheSixPairsInEitherOrder) {
    BombMixEffect::Initialize();
    for (const PairCase& c : kPairs) {
        const bool mixes = *c.effect != '\0';
        EXPECT_EQ(BombMixEffect::ContainsPair(c.a, c.b), mixes) << c.a << " + " << c.b;
        EXPECT_EQ(BombMixEffect::ContainsPair(BombPair(c.b, c.a)), mixes) << c.b << " + " << c.a;
        if (mixes) {
            EXPECT_EQ(BombMixEffect::data.at(BombPair(c.a, c.b)), c.effect) << c.a << " + " << c.b;
        }
    }
}

TEST(BombMixTable, FillingItAgainChangesNothing) {
    BombMixEffect::Initialize();
    const auto before = BombMixEffect::data;
    BombMixEffect::Initialize();
    EXPECT_EQ(BombMixEffect::data.size(), 6u);
    EXPECT_EQ(BombMixEffect::data, before);
}

TEST(BombPairTest, PairsAreUnordered) {
    const BombPair ab("CrossBomb", "SimpleBomb");
    const BombPair ba("SimpleBomb", "CrossBomb");
    EXPECT_TRUE(ab.CompareTo(ba));
    EXPECT_TRUE(ab.Equals(ba));
    EXPECT_EQ(ab.GetHashCode(), ba.GetHashCode());
    EXPECT_EQ(std::hash<BombPair>{}(ab), std::hash<BombPair>{}(ba));
    EXPECT_FALSE(ab.CompareTo(BombPair("CrossBomb", "CrossBomb")));
    EXPECT_FALSE(ab.CompareTo(BombPair("CrossBomb", "ColorBomb")));
    // Not a trick of the names' order: the same names twice against one of each.
    EXPECT_FALSE(BombPair("SimpleBomb", "SimpleBomb").CompareTo(BombPair("SimpleBomb", "CrossBomb")));
}

// --- Making an effect ------------------------------------------------------------------------

class BombMixTest : public BombsFixture {};

TEST_F(BombMixTest, AMixPutsTheEffectOfThePairIntoTheCell) {
    Filled(3, 3);
    MixAt(1, 1, "CrossBomb", "SimpleBomb");
    Chip* c = ChipAt(1, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetBehaviour<SimpleCrossMixEffect>(), nullptr);
    EXPECT_EQ(c->sceneObject()->position(), CellPos(1, 1));
    EXPECT_EQ(c->chipType, "None");
}

TEST_F(BombMixTest, APairOutsideTheTableMakesNothing) {
    Filled(3, 3);
    ChipAt(1, 1)->HideChip();
    BombMixEffect::Mix("SimpleChip", "ColorBomb", S(1, 1)->slotForChip.Get());
    EXPECT_EQ(ChipAt(1, 1), nullptr);
    EXPECT_EQ(Count<BombMixEffect>(), 0);
}

// The player's swap of two mixable power-ups ends in the effect, which then clears its bands.
TEST_F(BombMixTest, SwappingTwoPowerUpsSetsOffTheirMix) {
    Filled(5, 5);
    Chip* a = Bomb(1, 2, Powerup::SimpleBomb, 0);
    Chip* b = Bomb(2, 2, Powerup::CrossBomb, 1);
    Step();
    const int moves = session->movesCount;
    animation->SwapTwoItem(a, b);
    ASSERT_TRUE(driver.StepUntil([this] { return !animation->swaping; }, 2));
    ASSERT_NE(ChipAt(2, 2), nullptr);
    EXPECT_NE(ChipAt(2, 2)->GetBehaviour<SimpleCrossMixEffect>(), nullptr);
    EXPECT_EQ(session->movesCount, moves - 1);
    ASSERT_TRUE(Finish());
    Step(5);
    Cells bands;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (x >= 1 && x <= 3 ? true : (y >= 1 && y <= 3)) bands.insert({x, y});
    EXPECT_EQ(EmptyCells(), bands);
    EXPECT_EQ(Count<BombMixEffect>(), 0);
}

// --- The effects at work ---------------------------------------------------------------------

struct EffectCase {
    const char* name;
    const char* a;
    const char* b;
};

const EffectCase kEffects[] = {
    {"CrossCross", "CrossBomb", "CrossBomb"},    {"SimpleSimple", "SimpleBomb", "SimpleBomb"},
    {"SimpleCross", "SimpleBomb", "CrossBomb"},  {"ColorColor", "ColorBomb", "ColorBomb"},
    {"CrossColor", "CrossBomb", "ColorBomb"},    {"SimpleColor", "SimpleBomb", "ColorBomb"},
};

class MixEffectTest : public BombsFixture, public ::testing::WithParamInterface<EffectCase> {};

// While it works the effect holds `matching` up by one and counts one board event; it gives
// both back and removes itself at the end, leaving its own cell empty.
TEST_P(MixEffectTest, HoldsTheBoardWhileItWorksAndRemovesItself) {
    Filled(5, 5);
    const int events = session->eventCount;
    MixAt(2, 2, GetParam().a, GetParam().b);
    host::Ref<BombMixEffect> effect = ChipAt(2, 2)->GetBehaviour<BombMixEffect>();
    ASSERT_TRUE(effect);
    EXPECT_EQ(session->matching, 0);

    Step(3);
    EXPECT_GE(session->matching, 1);
    EXPECT_GE(session->eventCount, events + 1);
    EXPECT_TRUE(effect);

    ASSERT_TRUE(Finish());
    Step();
    EXPECT_FALSE(effect);
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(ChipAt(2, 2), nullptr);
}

// Blasts that reach a working effect mark its chip but do not remove it.
TEST_P(MixEffectTest, ABlastOnItsCellDoesNotRemoveIt) {
    Filled(5, 5);
    MixAt(2, 2, GetParam().a, GetParam().b);
    host::Ref<BombMixEffect> effect = ChipAt(2, 2)->GetBehaviour<BombMixEffect>();
    Step(3);
    const auto counts = session->countOfEachTargetCount;
    ChipAt(2, 2)->DestroyChip();
    EXPECT_EQ(session->countOfEachTargetCount, counts) << "the effect's chip has no colour";
    Step(3);
    EXPECT_TRUE(effect);
    EXPECT_GE(session->matching, 1);
    ASSERT_TRUE(Finish());
    Step();
    EXPECT_FALSE(effect);
    EXPECT_EQ(session->matching, 0);
}

// An effect removed with the board gives its share of `matching` back.
TEST_P(MixEffectTest, GoingWithTheBoardGivesTheHoldBack) {
    Filled(5, 5);
    MixAt(2, 2, GetParam().a, GetParam().b);
    Step(3);
    ASSERT_GE(session->matching, 1);
    host::SceneObject::Destroy(ChipAt(2, 2)->sceneObject());
    // What the effect set going finishes by itself; nothing is left holding the board.
    ASSERT_TRUE(Finish());
    EXPECT_EQ(session->matching, 0);
}

// The colour mixes wait for a fully quiet board; the others only for no swap and no fall.
TEST_P(MixEffectTest, WaitsForTheBoardToSettle) {
    const bool colour = std::string(GetParam().name).find("Color") != std::string::npos;
    Filled(5, 5);
    const int events = session->eventCount;
    session->animate = 1;
    MixAt(2, 2, GetParam().a, GetParam().b);
    Step(20);
    EXPECT_EQ(session->eventCount, events) << "waits while a swap runs";
    session->animate = 0;
    session->matching += 1;  // a chip in its destroy pause
    Step(3);
    EXPECT_EQ(session->eventCount, colour ? events : events + 1);
    session->matching -= 1;
    Step(3);
    EXPECT_EQ(session->eventCount, events + 1);
    ASSERT_TRUE(Finish());
}

INSTANTIATE_TEST_SUITE_P(Mixes, MixEffectTest, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& p) { return std::string(p.param.name); });

// --- Patterns --------------------------------------------------------------------------------

struct PatternCase {
    const char* name;
    const char* a;
    const char* b;
    int w, h, x, y;
    // Whether the effect at (x, y) clears cell (cx, cy).
    std::function<bool(int dx, int dy)> clears;
    int cleared;  // the number of cells, the centre included
    int score;
};

std::vector<PatternCase> Patterns() {
    const auto rays = [](int dx, int dy) { return dx == 0 || dy == 0 || dx == dy || dx == -dy; };
    const auto bands = [](int dx, int dy) { return (dx >= -1 && dx <= 1) || (dy >= -1 && dy <= 1); };
    const auto disc = [](int dx, int dy) { return dx * dx + dy * dy <= 9; };
    return {
        {"CrossCrossInTheMiddle", "CrossBomb", "CrossBomb", 7, 7, 3, 3, rays, 25, 24 * 5},
        {"CrossCrossInACorner", "CrossBomb", "CrossBomb", 9, 9, 0, 0, rays, 25, 24 * 5},
        // Both bands crush the diagonal neighbours of the centre, and each crush scores.
        {"SimpleCrossInTheMiddle", "SimpleBomb", "CrossBomb", 7, 7, 3, 3, bands, 33, 32 * 5 + 4 * 5},
        {"SimpleCrossOnAnEdge", "SimpleBomb", "CrossBomb", 7, 7, 0, 3, bands, 29, 28 * 5 + 2 * 5},
        {"SimpleSimpleInTheMiddle", "SimpleBomb", "SimpleBomb", 9, 9, 4, 4, disc, 29, 28 * 5},
        {"SimpleSimpleInACorner", "SimpleBomb", "SimpleBomb", 9, 9, 0, 0, disc, 11, 10 * 5},
    };
}

class MixPatternTest : public BombsFixture, public ::testing::WithParamInterface<PatternCase> {};

// Each crush of a chip scores 5 points; the effect's own chip has no colour and scores nothing.
TEST_P(MixPatternTest, ClearsItsPatternAndScoresEachChipCaught) {
    const PatternCase& c = GetParam();
    Filled(c.w, c.h);
    MixAt(c.x, c.y, c.a, c.b);
    ASSERT_TRUE(Finish());
    Step(5);
    Cells expected;
    for (int x = 0; x < c.w; ++x)
        for (int y = 0; y < c.h; ++y)
            if (c.clears(x - c.x, y - c.y)) expected.insert({x, y});
    EXPECT_EQ(static_cast<int>(expected.size()), c.cleared);
    EXPECT_EQ(EmptyCells(), expected);
    EXPECT_EQ(session->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Mixes, MixPatternTest, ::testing::ValuesIn(Patterns()),
                         [](const ::testing::TestParamInfo<PatternCase>& p) { return std::string(p.param.name); });

// The rays of two cross bombs go out one ring every 0.05 s: from a corner of a 9 x 9 board the
// diagonal reaches the far corner in ring 8, 7 rings after the first.
TEST_F(BombMixTest, CrossRaysGoOutOneRingAtATime) {
    Filled(9, 9);
    std::vector<host::Ref<Chip>> diagonal;
    for (int i = 1; i <= 8; ++i) diagonal.emplace_back(ChipAt(i, i));
    MixAt(0, 0, "CrossBomb", "CrossBomb");
    std::map<int, long> hitAt;
    for (long frame = 0; frame < 120; ++frame) {
        Step();
        for (int i = 1; i <= 8; ++i)
            if (!hitAt.contains(i) && (!diagonal[static_cast<std::size_t>(i - 1)] ||
                                       diagonal[static_cast<std::size_t>(i - 1)]->destroing))
                hitAt[i] = frame;
    }
    ASSERT_EQ(hitAt.size(), 8u);
    for (int i = 2; i <= 8; ++i) EXPECT_GT(hitAt[i], hitAt[i - 1]) << "ring " << i;
    // 7 rings of 0.05 s at 60 frames a second, give or take a frame of rounding per wait.
    EXPECT_GE(hitAt[8] - hitAt[1], 21);
    EXPECT_LE(hitAt[8] - hitAt[1], 28);
}

// --- The colour mix --------------------------------------------------------------------------

class ColorMixTest : public BombsFixture {};

// Chips of four colours (1, 2, 4 and 5), never three in a line.
const std::vector<std::string> kFourColours = {
    "12451",
    "24512",
    "45124",
    "51245",
    "12451",
};

// One chip of each colour present becomes a power-up of the template's kind, each marked by a
// lightning in the colour of its place in the list, whatever the chip's colour.
TEST_F(ColorMixTest, MakesOnePowerUpPerColourPresent) {
    Draw(kFourColours);
    MixAt(2, 2, "SimpleBomb", "ColorBomb");
    ASSERT_TRUE(driver.StepUntil([this] { return Count<Lightning>() == 4; }, 3));
    Step();
    std::multiset<int> colours;
    for (SimpleBomb* b : host::Scene::FindAll<SimpleBomb>()) {
        ASSERT_NE(b->chip->parentSlot.Get(), nullptr);
        colours.insert(b->chip->id);
    }
    EXPECT_EQ(colours, (std::multiset<int>{1, 2, 4, 5}));
    std::vector<host::Color> lit;
    for (Lightning* l : host::Scene::FindAll<Lightning>()) lit.push_back(l->color);
    ASSERT_EQ(lit.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lit[i], Chip::colors[i]) << "lightning " << i;

    ASSERT_TRUE(Finish());
    EXPECT_EQ(Count<SimpleBomb>(), 0) << "every power-up went off";
    EXPECT_EQ(Count<BombMixEffect>(), 0);
    EXPECT_EQ(session->matching, 0);
}

// Two colour bombs: every colour present becomes a colour bomb that strikes its colour, so the
// whole board is cleared.
TEST_F(ColorMixTest, TwoColourBombsClearEveryColour) {
    Draw(kFourColours);
    MixAt(2, 2, "ColorBomb", "ColorBomb");
    ASSERT_TRUE(Finish(20));
    Step(5);
    EXPECT_EQ(static_cast<int>(EmptyCells().size()), 25);
    EXPECT_EQ(Count<ColorBomb>(), 0);
}

TEST_F(ColorMixTest, ABoardWithoutPlainChipsMakesNothing) {
    Draw({"___", "___", "___"});
    host::Ref<Chip> stone = fa->GetNewStone(0, 0, CellPos(0, 0));
    MixAt(1, 1, "CrossBomb", "ColorBomb");
    ASSERT_TRUE(Finish());
    Step();
    EXPECT_EQ(Count<CrossBomb>(), 0);
    EXPECT_EQ(Count<BombMixEffect>(), 0);
    EXPECT_EQ(Count<Lightning>(), 0);
    EXPECT_TRUE(stone);
    EXPECT_EQ(session->matching, 0);
}

// Chips already being destroyed, and stones, are never chosen.
TEST_F(ColorMixTest, ChoosesOnlyPlainChipsStillInPlay) {
    Draw({"1_2", "___", "___"});
    fa->GetNewStone(1, 0, CellPos(1, 0));
    Step();
    ChipAt(0, 2)->destroing = true;
    MixAt(1, 1, "CrossBomb", "ColorBomb");
    ASSERT_TRUE(driver.StepUntil([this] { return Count<CrossBomb>() > 0; }, 3));
    Step(10);
    EXPECT_EQ(Count<CrossBomb>(), 1);
    ASSERT_NE(ChipAt(2, 2), nullptr);
    EXPECT_NE(ChipAt(2, 2)->GetBehaviour<CrossBomb>(), nullptr);
}

}  // namespace
