#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../support/targets_fixture.h"
#include "board/slot_gravity.h"
#include "session/match_analysis.h"

using targets_test::TargetsFixture;

namespace {

// A move as the search should report it; `cx`, `cy` is the centre of its solution (none: -1).
struct ExpectedMove {
    int fromX, fromY, toX, toY;
    int potencial;
    int cx = -1, cy = -1;
};

struct MovesCase {
    const char* name;
    std::vector<std::string> rows;  // top row first; see SessionFixture::Draw
    std::function<void(LevelProfile&)> edit;  // made just before the board is built
    std::vector<ExpectedMove> moves;
};

void PrintTo(const MovesCase& c, std::ostream* os) { *os << c.name; }

class FindMovesTable : public TargetsFixture, public ::testing::WithParamInterface<MovesCase> {};

TEST_P(FindMovesTable, ListsTheSwapsWithAnEffect) {
    const MovesCase& c = GetParam();
    if (c.edit) extra = c.edit;
    Draw(c.rows, true);
    ASSERT_TRUE(session->CanIWait());

    const std::vector<SessionAssistant::Move> found = session->FindMoves();
    ASSERT_EQ(found.size(), c.moves.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& m = found[i];
        const ExpectedMove& e = c.moves[i];
        SCOPED_TRACE("move " + std::to_string(i));
        EXPECT_EQ(m.fromX, e.fromX);
        EXPECT_EQ(m.fromY, e.fromY);
        EXPECT_EQ(m.toX, e.toX);
        EXPECT_EQ(m.toY, e.toY);
        EXPECT_EQ(m.potencial, e.potencial);
        ASSERT_EQ(m.solution.has_value(), e.cx >= 0);
        if (m.solution) {
            EXPECT_EQ(m.solution->x, e.cx);
            EXPECT_EQ(m.solution->y, e.cy);
        }
    }
}

// The profile cell of board cell (x, y).
std::size_t Cell(const LevelProfile& p, int x, int y) { return LevelProfile::Index(x, p.height - 1 - y); }

INSTANTIATE_TEST_SUITE_P(
    Boards, FindMovesTable,
    ::testing::Values(
        // The swap puts the 0 of (3, 0) next to the two 0s on its left; the centre is the cell it
        // moves into.
        MovesCase{"RowSwapCompletesARow", {"2323", "0010"}, {}, {{2, 0, 3, 0, 3, 2, 0}}},
        MovesCase{"ColumnSwap", {"0", "0", "1", "0"}, {}, {{0, 0, 0, 1, 3, 0, 1}}},
        // A wall stops the swap, although it would not stop the match.
        MovesCase{"WallBetweenTheChips",
                  {"2323", "0010"},
                  [](LevelProfile& p) { p.wallV[Cell(p, 2, 0)] = true; },
                  {}},
        // A chip under a branch cannot be swapped.
        MovesCase{"BlockedCell",
                  {"2323", "0010"},
                  [](LevelProfile& p) { p.block[Cell(p, 3, 0)] = 5; },
                  {}},
        // Both cells match after the swap: the potentials add up, and on a tie the from cell's
        // record stands.
        MovesCase{"BothCellsMatchEqually", {"10", "10", "01"}, {}, {{0, 0, 1, 0, 6, 0, 0}}},
        // The to cell's four outweighs the from cell's three.
        MovesCase{"HigherPotentialWins", {"20", "10", "10", "01"}, {}, {{0, 0, 1, 0, 7, 1, 0}}},
        // A power-up in the line weighs in with its potential.
        MovesCase{"PowerupInTheLine", {"2323", "a010"}, {}, {{2, 0, 3, 0, 9, 2, 0}}},
        // Two power-ups side by side are a move without a match.
        MovesCase{"TwoPowerupsWithoutMatch", {"ab"}, {}, {{0, 0, 1, 0, 0}}},
        MovesCase{"TwoPlainChipsWithoutMatch", {"01"}, {}, {}},
        // Same colour: never a candidate, even when one of them is a power-up.
        MovesCase{"PowerupBesideItsOwnColour", {"a0"}, {}, {}},
        // Sugar drops and stones carry no colour.
        MovesCase{"ColourlessChips", {"US"}, {}, {}}),
    [](const ::testing::TestParamInfo<MovesCase>& param) { return std::string(param.param.name); });

class MoveSearchTest : public TargetsFixture {};

TEST_F(MoveSearchTest, SearchLeavesTheBoardAsItFoundIt) {
    Draw({"2323", "0010"}, true);
    const std::vector<Chip*> before = Chips();
    const Field::Grid<int> grid = F().chips;
    std::vector<host::Vector3> positions;
    for (Chip* c : before) positions.push_back(c->sceneObject()->position());

    ASSERT_FALSE(session->FindMoves().empty());

    EXPECT_EQ(Chips(), before);
    EXPECT_EQ(F().chips, grid);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->sceneObject()->position(), positions[i]) << i;
        EXPECT_EQ(before[i]->parentSlot.Get()->slot.Get(), S(static_cast<int>(i) / 2, static_cast<int>(i) % 2)) << i;
    }
}

TEST_F(MoveSearchTest, AnalizSwapExchangesInTheHoldersOnlyAndASecondCallRestores) {
    Draw({"01"}, true);
    Chip* left = ChipAt(0, 0);
    Chip* right = ChipAt(1, 0);
    const host::Vector3 leftAt = left->sceneObject()->position();
    const SessionAssistant::Move m{0, 0, 1, 0, {}, 0};

    session->AnalizSwap(m);
    EXPECT_EQ(ChipAt(0, 0), right);
    EXPECT_EQ(ChipAt(1, 0), left);
    EXPECT_EQ(F().chips[0][0], 1);
    EXPECT_EQ(F().chips[1][0], 0);
    EXPECT_EQ(left->sceneObject()->position(), leftAt);  // nothing moves on the screen
    EXPECT_EQ(session->eventCount, 1);

    session->AnalizSwap(m);
    EXPECT_EQ(ChipAt(0, 0), left);
    EXPECT_EQ(ChipAt(1, 0), right);
    EXPECT_EQ(F().chips[0][0], 0);
    EXPECT_EQ(F().chips[1][0], 1);
}

TEST_F(MoveSearchTest, AnalizSwapWithAnEmptyCellChangesNothing) {
    Draw({"0_"}, true);
    Chip* left = ChipAt(0, 0);
    session->AnalizSwap({0, 0, 1, 0, {}, 0});
    EXPECT_EQ(ChipAt(0, 0), left);
    EXPECT_EQ(ChipAt(1, 0), nullptr);
    EXPECT_EQ(F().chips[0][0], 0);
    EXPECT_EQ(F().chips[1][0], -1);
}

TEST_F(MoveSearchTest, NoBoardOrNoLevelMeansNoMoves) {
    Draw({"2323", "0010"}, true);
    ASSERT_EQ(session->FindMoves().size(), 1u);

    fa->sceneObject()->SetActive(false);
    EXPECT_TRUE(session->FindMoves().empty());
    fa->sceneObject()->SetActive(true);

    LevelProfile::main = nullptr;
    EXPECT_TRUE(session->FindMoves().empty());
}

// A profile chosen after the board was built may be larger than the board; the search must
// stay within the grids it has.
TEST_F(MoveSearchTest, LargerProfileThanTheBoardStaysInsideTheGrids) {
    Draw({"2323", "0010"}, true);
    auto bigger = std::make_shared<LevelProfile>();
    bigger->width = 12;
    bigger->height = 12;
    LevelProfile::main = bigger;
    EXPECT_EQ(session->FindMoves().size(), 1u);
}

// FindMoves reads the two cells of each candidate as exchanged without touching them; the search
// that really exchanges the chips in their holders must give the very same list (hints and
// shuffles draw their random numbers from its length and read its order), on boards of every
// sort: bombs of each kind, stones, sugar drops, holes, empty cells, blockers, walls, and chips
// already being destroyed.
// `Param`: what a table of such boards is run over; a seed for each board at least.
template <class Param>
class RandomBoardsOver : public TargetsFixture, public ::testing::WithParamInterface<Param> {
protected:
    // A board of the seed's own: size, colours, bombs, stones, sugar, holes, blockers, walls.
    void DrawRandom(unsigned boardSeed) {
        std::mt19937 rng(boardSeed);
        auto roll = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int w = 4 + roll(6);
        const int h = 4 + roll(6);
        const int colours = 2 + roll(3);  // few colours: many lines and near-lines
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '0'));
        for (auto& row : rows)
            for (char& c : row) {
                const int r = roll(100);
                if (r < 6) c = static_cast<char>('a' + roll(colours));  // area bomb
                else if (r < 8) c = 'S';
                else if (r < 10) c = 'U';
                else if (r < 12) c = '_';
                else if (r < 13) c = '#';
                else c = static_cast<char>('0' + roll(colours));
            }
        struct Edit {
            int x, y, what;
        };
        std::vector<Edit> edits;
        for (int i = roll(6); i > 0; --i) edits.push_back({roll(w), roll(h), roll(4)});
        extra = [edits](LevelProfile& p) {
            for (const Edit& e : edits) {
                const std::size_t cell = LevelProfile::Index(e.x, p.height - 1 - e.y);
                if (e.what == 0) p.block[cell] = 5;       // a branch over the chip
                else if (e.what == 1) p.block[cell] = 1;  // a block in the cell
                else if (e.what == 2) p.wallV[cell] = true;
                else p.wallH[cell] = true;
            }
        };
        Draw(rows, true);
        // Cross and colour bombs, and a few chips already on their way out.
        for (int i = roll(4); i > 0; --i) {
            const int x = roll(w), y = roll(h), id = roll(colours);
            if (!S(x, y)) continue;
            RemoveChip(x, y);
            const host::Vector3 at = S(x, y)->sceneObject()->position();
            if (roll(2)) fa->GetNewCrossBomb(x, y, at, id);
            else fa->GetNewColorBomb(x, y, at, id);
        }
        Step();
        for (int i = roll(3); i > 0; --i)
            if (Chip* c = ChipAt(roll(w), roll(h))) c->destroing = true;
    }
};

using RandomBoards = RandomBoardsOver<unsigned>;

void ExpectSameSolution(const Solution& x, const Solution& y) {
    EXPECT_EQ(std::tie(x.count, x.potencial, x.id, x.x, x.y, x.v, x.h, x.posV, x.negV, x.posH, x.negH),
              std::tie(y.count, y.potencial, y.id, y.x, y.y, y.v, y.h, y.posV, y.negV, y.posH, y.negH));
}

using VirtualSwapAgreesWithTheBoard = RandomBoards;

TEST_P(VirtualSwapAgreesWithTheBoard, SameMovesInTheSameOrder) {
    DrawRandom(GetParam());
    ASSERT_EQ(session->gravity, 0);

    const std::vector<SessionAssistant::Move> read = session->FindMoves();
    const std::vector<SessionAssistant::Move> swapped = session->FindMovesBySwapping();
    ASSERT_EQ(read.size(), swapped.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto& a = read[i];
        const auto& b = swapped[i];
        SCOPED_TRACE("move " + std::to_string(i));
        EXPECT_EQ(std::tie(a.fromX, a.fromY, a.toX, a.toY, a.potencial), std::tie(b.fromX, b.fromY, b.toX, b.toY, b.potencial));
        ASSERT_EQ(a.solution.has_value(), b.solution.has_value());
        if (!a.solution) continue;
        ExpectSameSolution(*a.solution, *b.solution);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, VirtualSwapAgreesWithTheBoard, ::testing::Range(1u, 61u));

// The resolution loop reads the board into a grid once and analyses every holder on it; the
// answer must be what asking each holder in turn gives, with chips settled and while others fall.
using WholeBoardLookAgreesWithEachCell = RandomBoards;

TEST_P(WholeBoardLookAgreesWithEachCell, SameMatchesInTheSameOrder) {
    // The resolution loop keeps its grid and its list from one look to the next: one read of
    // a board before this one (none here) must leave nothing behind.
    MatchAnalysis::Grid kept;
    std::vector<Solution> keptFound{Solution{}};
    DrawRandom(GetParam());
    for (int falling : {0, 1}) {
        SCOPED_TRACE(falling ? "while chips fall" : "settled");
        session->SetGravity(falling);
        const std::vector<SlotForChip*> holders = host::Scene::FindAll<SlotForChip>();
        std::vector<Solution> one;
        for (SlotForChip* h : holders)
            if (auto s = h->MatchAnaliz()) one.push_back(*s);
        const std::vector<Solution> all = MatchAnalysis::AnalizAll(holders);
        ASSERT_EQ(all.size(), one.size());
        for (std::size_t i = 0; i < all.size(); ++i) ExpectSameSolution(all[i], one[i]);
        MatchAnalysis::AnalizAll(holders, kept, keptFound);
        ASSERT_EQ(keptFound.size(), one.size());
        for (std::size_t i = 0; i < keptFound.size(); ++i) ExpectSameSolution(keptFound[i], one[i]);
    }
    session->SetGravity(0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeBoardLookAgreesWithEachCell, ::testing::Range(1u, 61u));

// The resolution loop's grid is kept from one look to the next and reads again only the chips
// of the cells it already knows, while no cell or holder came or went. Each kind of change
// between two looks must show in the next one as in a grid read afresh.
class KeptGridTable;

struct GridChange {
    const char* name;
    // Changes the board around cell (x, y); false when it does not apply there.
    bool (*make)(KeptGridTable&, int x, int y);
};

void PrintTo(const GridChange& c, std::ostream* os) { *os << c.name; }

class KeptGridTable : public RandomBoardsOver<std::tuple<GridChange, unsigned>> {
public:
    FieldAssistant* Board() const { return fa; }
    Slot* Cell(int x, int y) const { return S(x, y); }
    Chip* ChipIn(int x, int y) const { return ChipAt(x, y); }
    Field& Grids() const { return F(); }
};

const GridChange kGridChanges[] = {
    {"TwoChipsExchanged",
     [](KeptGridTable& t, int x, int y) {
         Slot* a = t.Cell(x, y);
         Slot* n = t.Cell(x + 1, y);
         Chip* ca = t.ChipIn(x, y);
         Chip* cn = t.ChipIn(x + 1, y);
         if (!a || !n || !ca || !cn) return false;
         n->SetChip(ca);
         a->SetChip(cn);
         return true;
     }},
    {"AChipLeavesItsCell",
     [](KeptGridTable& t, int x, int y) {
         Chip* c = t.ChipIn(x, y);
         if (!c) return false;
         c->ParentRemove();
         return true;
     }},
    {"AChipDestroyedAtOnce",
     [](KeptGridTable& t, int x, int y) {
         Chip* c = t.ChipIn(x, y);
         if (!c) return false;
         host::SceneObject::DestroyNow(c->sceneObject());
         return true;
     }},
    {"AChipOfAnotherColourComes",
     [](KeptGridTable& t, int x, int y) {
         Slot* s = t.Cell(x, y);
         if (!s) return false;
         const Chip* old = t.ChipIn(x, y);
         const int id = old && old->id >= 0 ? (old->id + 1) % 2 : 0;
         if (Chip* c = t.ChipIn(x, y)) host::SceneObject::DestroyNow(c->sceneObject());
         t.Board()->GetNewSimpleChip(x, y, s->sceneObject()->position(), id);
         return true;
     }},
    {"ACellDestroyed",
     [](KeptGridTable& t, int x, int y) {
         Slot* s = t.Cell(x, y);
         if (!s) return false;
         host::SceneObject::DestroyNow(s->sceneObject());
         return true;
     }},
    {"ACellLeavesTheFieldGrid",
     [](KeptGridTable& t, int x, int y) {
         if (!t.Cell(x, y)) return false;
         t.Grids().slots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
         return true;
     }},
};

TEST_P(KeptGridTable, EveryChangeShowsInTheNextLook) {
    const GridChange& change = std::get<0>(GetParam());
    DrawRandom(std::get<1>(GetParam()));
    MatchAnalysis::Grid kept;
    std::vector<Solution> keptFound;
    const int w = F().width;
    const int h = F().height;
    int made = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            SCOPED_TRACE("changed at " + std::to_string(x) + "," + std::to_string(y));
            std::vector<SlotForChip*> holders = host::Scene::FindAll<SlotForChip>();
            MatchAnalysis::AnalizAll(holders, kept, keptFound);
            if (!change.make(*this, x, y)) continue;
            ++made;
            holders = host::Scene::FindAll<SlotForChip>();
            MatchAnalysis::AnalizAll(holders, kept, keptFound);
            const MatchAnalysis::Grid fresh;
            for (int cx = 0; cx < w; ++cx)
                for (int cy = 0; cy < h; ++cy) {
                    const SlotForChip* keptHolder = nullptr;
                    const SlotForChip* freshHolder = nullptr;
                    Chip* keptChip = nullptr;
                    Chip* freshChip = nullptr;
                    ASSERT_EQ(kept.Look(cx, cy, keptHolder, keptChip), fresh.Look(cx, cy, freshHolder, freshChip))
                        << "cell " << cx << "," << cy;
                    ASSERT_EQ(keptHolder, freshHolder) << "cell " << cx << "," << cy;
                    ASSERT_EQ(keptChip, freshChip) << "cell " << cx << "," << cy;
                    ASSERT_EQ(kept.InLine(cx, cy), fresh.InLine(cx, cy)) << "cell " << cx << "," << cy;
                }
            const std::vector<Solution> all = MatchAnalysis::AnalizAll(holders);
            ASSERT_EQ(keptFound.size(), all.size());
            for (std::size_t i = 0; i < all.size(); ++i) ExpectSameSolution(keptFound[i], all[i]);
        }
    EXPECT_GT(made, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptGridTable,
                         ::testing::Combine(::testing::ValuesIn(kGridChanges), ::testing::Range(1u, 9u)),
                         [](const auto& c) {
                             return std::string(std::get<0>(c.param).name) + "_" +
                                    std::to_string(std::get<1>(c.param));
                         });

// Reading the exchange leaves everything as it was, the board epoch too.
TEST_F(MoveSearchTest, TheReadSearchTouchesNothing) {
    Draw({"2323", "0010"}, true);
    const std::vector<Chip*> before = Chips();
    const std::uint64_t epoch = SlotGravity::BoardEpoch();
    ASSERT_EQ(session->FindMoves().size(), 1u);
    EXPECT_EQ(Chips(), before);
    EXPECT_EQ(SlotGravity::BoardEpoch(), epoch);
}

// FindMoves keeps its answer while the board stands still; what changes the moves must wake it.
TEST_F(MoveSearchTest, AKeptAnswerWakesWhenABlockerGoes) {
    extra = [](LevelProfile& p) { p.block[Cell(p, 3, 0)] = 1; };
    Draw({"2323", "0010"}, true);
    ASSERT_TRUE(session->FindMoves().empty());
    session->EventCounter();  // a block takes one hit per board event
    fa->BlockCrush(3, 0, false);
    ASSERT_EQ(F().blocks[3][0], 0);
    EXPECT_EQ(session->FindMoves().size(), 1u);
}

TEST_F(MoveSearchTest, AKeptAnswerWakesWhenChipsAreExchanged) {
    Draw({"2323", "0010"}, true);
    ASSERT_EQ(session->FindMoves().size(), 1u);
    animation->SwapTwoItemNow(ChipAt(2, 0), ChipAt(3, 0));  // the move made on the spot: a row of three
    const std::vector<SessionAssistant::Move> after = session->FindMoves();
    EXPECT_EQ(after.size(), session->FindMovesBySwapping().size());
    EXPECT_NE(after.size(), 1u);
}

}  // namespace
