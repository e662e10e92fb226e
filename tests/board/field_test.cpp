#include "board/field.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_file.h"
#include "host/random.h"

namespace {

using Rows = std::vector<std::string>;

std::vector<std::vector<int>> ParseRows(const Rows& rows) {
    std::vector<std::vector<int>> out;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        out.emplace_back();
        for (int v; in >> v;) out.back().push_back(v);
    }
    return out;
}

// A field as the builder leaves it before the first generation. Rows are given top first, as level
// files write them; board row y is the row `height - 1 - y` of the list. Missing grids: every cell
// exists, no blocks.
Field MakeField(int chipCount, const Rows& chipRows, const Rows& blockRows = {}, const Rows& slotRows = {}) {
    const auto chips = ParseRows(chipRows);
    const int h = static_cast<int>(chips.size());
    const int w = static_cast<int>(chips.front().size());
    const auto blocks = ParseRows(blockRows);
    const auto slots = ParseRows(slotRows);
    Field field(w, h);
    field.chipCount = chipCount;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const auto row = static_cast<std::size_t>(h - 1 - y);
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            field.chips[ux][uy] = chips[row][ux];
            field.blocks[ux][uy] = blocks.empty() ? 0 : blocks[row][ux];
            field.slots[ux][uy] = slots.empty() ? true : slots[row][ux] != 0;
        }
    }
    return field;
}

Field FieldFromProfile(const LevelProfile& p) {
    Field field(p.width, p.height);
    field.chipCount = p.chipCount;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const int row = p.height - 1 - y;
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            field.slots[ux][uy] = p.GetSlot(x, row);
            field.chips[ux][uy] = p.GetChip(x, row);
            field.blocks[ux][uy] = p.GetBlock(x, row);
        }
    }
    return field;
}

Rows Uniform(int w, int h, int code) {
    std::string row;
    for (int x = 0; x < w; ++x) row += (x ? " " : "") + std::to_string(code);
    return Rows(static_cast<std::size_t>(h), row);
}

int At(const Field& f, int x, int y) { return f.chips[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }

// Colour a level colour is shown as.
int Shown(const Field& f, int levelColour) { return f.colorMask[static_cast<std::size_t>(levelColour)]; }

// Orthogonal neighbour pairs with the same colour among cells for which `random(x, y)` holds on
// at least one side.
template <typename Pred>
std::vector<std::string> EqualNeighbours(const Field& f, Pred random) {
    std::vector<std::string> found;
    for (int x = 0; x < f.width; ++x) {
        for (int y = 0; y < f.height; ++y) {
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx >= f.width || ny >= f.height) continue;
                if (!random(x, y) && !random(nx, ny)) continue;
                const int a = At(f, x, y);
                if (a >= 0 && a != 9 && a == At(f, nx, ny)) {
                    found.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ")-(" + std::to_string(nx) +
                                    "," + std::to_string(ny) + ")");
                }
            }
        }
    }
    return found;
}

TEST(FieldTest, ReadsOutsideTheBoardAsNoCellAndChipZero) {
    Field f(4, 3);
    for (auto& column : f.chips) std::fill(column.begin(), column.end(), 5);
    for (auto& column : f.slots) std::fill(column.begin(), column.end(), true);
    EXPECT_EQ(f.GetChip(-1, 0), 0);
    EXPECT_EQ(f.GetChip(4, 0), 0);
    EXPECT_EQ(f.GetChip(0, 3), 0);
    EXPECT_EQ(f.GetChip(0, -1), 0);
    EXPECT_EQ(f.GetChip(3, 2), 5);
    EXPECT_FALSE(f.GetSlot(-1, 0));
    EXPECT_FALSE(f.GetSlot(4, 0));
    EXPECT_FALSE(f.GetSlot(0, 3));
    EXPECT_TRUE(f.GetSlot(3, 2));
    EXPECT_EQ(f.chips.size(), 4u);
    EXPECT_EQ(f.chips[0].size(), 3u);
}

class FieldGenerationTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override { host::Random::InitState(static_cast<std::uint64_t>(GetParam())); }
};

TEST_P(FieldGenerationTest, RandomChipsNeverMatchANeighbour) {
    for (const int colours : {6, 3}) {
        Field f = MakeField(colours, Uniform(12, 12, 0));
        f.FirstChipGeneration();
        EXPECT_EQ(EqualNeighbours(f, [](int, int) { return true; }), std::vector<std::string>{})
            << colours << " colours";
        std::set<int> used;
        for (const auto& column : f.chips) used.insert(column.begin(), column.end());
        std::set<int> inPlay;
        for (int k = 0; k < colours; ++k) inPlay.insert(Shown(f, k));
        EXPECT_EQ(used, inPlay) << colours << " colours";
    }
}

TEST_P(FieldGenerationTest, CodesMapThroughTheColourMask) {
    // Top row first: level colour 2 (code 3), a stone, no chip, a hole holding code 2, a block
    // over code 4; then branches with and without a chip, weed, and a branch on a hole.
    Field f = MakeField(4, {"3 9 -1 2 4", "5 -1 0 6 -1"},   // chips
                        {"0 0 0 0 2", "5 5 4 0 5"},           // blocks
                        {"1 1 1 0 1", "1 1 1 1 0"});          // slots
    f.FirstChipGeneration();
    EXPECT_EQ(At(f, 0, 1), Shown(f, 2));
    EXPECT_EQ(At(f, 1, 1), 9);
    EXPECT_EQ(At(f, 2, 1), -1);
    EXPECT_EQ(At(f, 3, 1), -1);  // hole
    EXPECT_EQ(At(f, 4, 1), -1);  // block
    EXPECT_EQ(At(f, 0, 0), Shown(f, 4));  // authored chip under a branch stays
    EXPECT_EQ(At(f, 2, 0), -1);           // weed
    EXPECT_EQ(At(f, 3, 0), Shown(f, 5));
    std::set<int> inPlay;
    for (int k = 0; k < 4; ++k) inPlay.insert(Shown(f, k));
    // A branch without a chip gets a random colour, even on a hole.
    EXPECT_TRUE(inPlay.count(At(f, 1, 0))) << At(f, 1, 0);
    EXPECT_TRUE(inPlay.count(At(f, 4, 0))) << At(f, 4, 0);
}

TEST_P(FieldGenerationTest, RandomChipAvoidsAuthoredNeighbours) {
    // The centre cell's neighbours take level colours 0, 1 and 3: only 2 is left of four.
    Field f = MakeField(4, {"-1 1 -1", "2 0 4", "-1 2 -1"});
    f.FirstChipGeneration();
    EXPECT_EQ(At(f, 1, 1), Shown(f, 2));
}

TEST_P(FieldGenerationTest, ColourMaskIsASingleSixCycle) {
    Field f(1, 1);
    f.chipCount = 6;
    f.FirstChipGeneration();
    std::set<int> values(f.colorMask.begin(), f.colorMask.end());
    EXPECT_EQ(values, (std::set<int>{0, 1, 2, 3, 4, 5}));
    int length = 0;
    int k = 0;
    do {
        EXPECT_NE(Shown(f, k), k);
        k = Shown(f, k);
        ++length;
    } while (k != 0 && length <= 6);
    EXPECT_EQ(length, 6);
}

// Boards on which no colour is free for some random cell; the draw must still end.
TEST_P(FieldGenerationTest, BoundedRedrawEndsOnAnImpossibleBoard) {
    Field one = MakeField(1, Uniform(12, 12, 0));
    one.FirstChipGeneration();
    for (const auto& column : one.chips) {
        for (const int c : column) EXPECT_EQ(c, Shown(one, 0));
    }

    Field two = MakeField(2, {"-1 1 -1", "2 0 1", "-1 2 -1"});
    two.FirstChipGeneration();
    EXPECT_TRUE(At(two, 1, 1) == Shown(two, 0) || At(two, 1, 1) == Shown(two, 1)) << At(two, 1, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FieldGenerationTest, testing::Range(1, 21));

TEST(FieldTest, ColourMaskReachesEverySixCycle) {
    // 5! = 120 cycles, each as likely as the others when j is drawn from 0..i-1.
    std::set<std::array<int, 6>> masks;
    host::Random::InitState(2024);
    for (int i = 0; i < 4000; ++i) {
        Field f(1, 1);
        f.chipCount = 6;
        f.FirstChipGeneration();
        masks.insert(f.colorMask);
    }
    EXPECT_EQ(masks.size(), 120u);
}

TEST(FieldTest, NewRandomChipDrawsFromOneToChipCount) {
    host::Random::InitState(7);
    Field f(1, 1);
    f.chipCount = 6;
    std::set<int> drawn;
    for (int i = 0; i < 600; ++i) {
        f.chips[0][0] = 0;
        f.NewRandomChip(0, 0, false);
        drawn.insert(f.chips[0][0]);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(FieldTest, NewRandomChipLeavesACellWithoutChip) {
    Field f(1, 1);
    f.chipCount = 6;
    f.chips[0][0] = -1;
    f.NewRandomChip(0, 0, true);
    EXPECT_EQ(f.chips[0][0], -1);
}

TEST(FieldTest, NewRandomChipFindsTheOnlyFreeColour) {
    // Neighbours hold 1, 2, 3 and 4 of five colours: every draw ends on 5, in time or by the bound.
    Field f = MakeField(5, {"-1 1 -1", "2 0 3", "-1 4 -1"});
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        host::Random::InitState(seed);
        f.chips[1][1] = 0;
        f.NewRandomChip(1, 1, true);
        ASSERT_EQ(f.chips[1][1], 5) << "seed " << seed;
    }
}

TEST(FieldTest, ShippedLevelsStartWithoutRandomMatches) {
    const std::filesystem::path dir = std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!LevelNumberFromFileName(entry.path().filename().string())) continue;  // the designers' notes
        const LevelFileResult level = LoadLevelFile(entry.path());
        ASSERT_TRUE(level.Ok()) << entry.path();
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            host::Random::InitState(seed);
            Field f = FieldFromProfile(*level.profile);
            const Field authored = f;
            f.FirstChipGeneration();
            auto random = [&](int x, int y) {
                const auto ux = static_cast<std::size_t>(x);
                const auto uy = static_cast<std::size_t>(y);
                const int block = authored.blocks[ux][uy];
                const int chip = authored.chips[ux][uy];
                return authored.slots[ux][uy] && (block == 0 || block == 5) && (chip == 0 || (block == 5 && chip == -1));
            };
            EXPECT_EQ(EqualNeighbours(f, random), std::vector<std::string>{})
                << entry.path().filename() << " seed " << seed;
        }
    }
}

}  // namespace
