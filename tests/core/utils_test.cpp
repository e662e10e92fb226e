/*
 * Checks the Side helpers in Utils against a hand-written table, then their fallback for unknown
 * values and the order of the direction lists. The parameterized test runs once per table row and
 * compares offsets, mirror and components with that row. The remaining tests stand alone and share
 * no state with it.
 */
#include "core/utils.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace {

struct SideRow {
    Side side;
    int dx;
    int dy;
    Side mirror;
    Side horizontal;
    Side vertical;
};

// Columns follow the field order of SideRow. Y grows towards Top, and a straight side has Null for
// the component it lacks: Top has no horizontal part.
constexpr std::array<SideRow, 9> sideTable{{
    {Side::Null, 0, 0, Side::Null, Side::Null, Side::Null},
    {Side::Top, 0, 1, Side::Bottom, Side::Null, Side::Top},
    {Side::Bottom, 0, -1, Side::Top, Side::Null, Side::Bottom},
    {Side::Right, 1, 0, Side::Left, Side::Right, Side::Null},
    {Side::Left, -1, 0, Side::Right, Side::Left, Side::Null},
    {Side::TopRight, 1, 1, Side::BottomLeft, Side::Right, Side::Top},
    {Side::TopLeft, -1, 1, Side::BottomRight, Side::Left, Side::Top},
    {Side::BottomRight, 1, -1, Side::TopLeft, Side::Right, Side::Bottom},
    {Side::BottomLeft, -1, -1, Side::TopRight, Side::Left, Side::Bottom},
}};

class SideTableTest : public testing::TestWithParam<SideRow> {};

TEST_P(SideTableTest, StepsMirrorAndComponents) {
    const SideRow& row = GetParam();
    EXPECT_EQ(Utils::SideOffsetX(row.side), row.dx);
    EXPECT_EQ(Utils::SideOffsetY(row.side), row.dy);
    EXPECT_EQ(Utils::MirrorSide(row.side), row.mirror);
    EXPECT_EQ(Utils::SideHorizontal(row.side), row.horizontal);
    EXPECT_EQ(Utils::SideVertical(row.side), row.vertical);
    // Mirroring twice must return the starting side, Null included, since Null mirrors to itself.
    EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(row.side)), row.side);
    // The mirror steps the other way.
    EXPECT_EQ(Utils::SideOffsetX(row.mirror), -row.dx);
    EXPECT_EQ(Utils::SideOffsetY(row.mirror), -row.dy);
}

INSTANTIATE_TEST_SUITE_P(EverySide, SideTableTest, testing::ValuesIn(sideTable),
                         [](const testing::TestParamInfo<SideRow>& param) {
                             // The numeric value keeps each generated test name unique and limited
                             // to characters GoogleTest accepts.
                             return "Side" + std::to_string(static_cast<int>(param.param.side));
                         });

TEST(UtilsTest, ValuesOutsideTheEnumerationAreNull) {
    // Covers a value just past the nine sides, a negative one and a distant one; all must give
    // zero offsets and Null rather than a real direction.
    for (int v : {9, -1, 42}) {
        const auto s = static_cast<Side>(v);
        EXPECT_EQ(Utils::SideOffsetX(s), 0) << v;
        EXPECT_EQ(Utils::SideOffsetY(s), 0) << v;
        EXPECT_EQ(Utils::MirrorSide(s), Side::Null) << v;
        EXPECT_EQ(Utils::SideHorizontal(s), Side::Null) << v;
        EXPECT_EQ(Utils::SideVertical(s), Side::Null) << v;
    }
}

// Array equality compares position by position, so reordering a list fails here even if it holds
// the same sides. In allSides the four straight sides come before the slanted ones.
TEST(UtilsTest, DirectionListsKeepTheirOrder) {
    constexpr std::array<Side, 8> all{Side::Top,     Side::Bottom,   Side::Right,       Side::Left,
                                      Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
    constexpr std::array<Side, 4> straight{Side::Top, Side::Bottom, Side::Right, Side::Left};
    constexpr std::array<Side, 4> slanted{Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
    EXPECT_EQ(Utils::allSides, all);
    EXPECT_EQ(Utils::straightSides, straight);
    EXPECT_EQ(Utils::slantedSides, slanted);
}

}  // namespace
