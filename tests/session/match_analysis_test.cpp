/*
 * Asks MatchAnaliz of a single cell's holder and compares the Solution it returns, field by field,
 * with a hand-written one. The table cases draw a frozen board, so the answer depends on the
 * shape, the walls and the chips marked as being destroyed. The last test lets a chip fall, to
 * show that the same cell gives a different answer before and after the landing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/session_fixture.h"

using session_test::SessionFixture;

namespace {

// What the Solution must hold. posH and negH are the matching chips to the right and left of the
// cell asked, posV and negV those above and below; the cell itself is in none of them. count is 1
// for the cell plus both arms of each axis that matches, so the corner of the L gives 1 + 2 + 2 =
// 5. potencial adds up weights instead of chips.
struct Expected {
    int count, potencial;
    bool h, v;
    int posH, negH, posV, negV;
};

struct AnalysisCase {
    std::string name;
    std::vector<std::string> rows;  // top row first; see SessionFixture::Draw
    int x, y;                       // the cell asked, in board coordinates
    // Empty means that MatchAnaliz must return no solution.
    std::optional<Expected> expected;
    std::vector<std::pair<int, int>> destroying = {};  // chips whose destruction has begun
    bool wallRightOfOrigin = false;                     // a wall between (0, 0) and (1, 0)
};

// The runs through one cell; the board is frozen, so nothing moves while it is asked.
class MatchAnalysisTest : public SessionFixture, public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(MatchAnalysisTest, FindsTheRunsThroughTheCell) {
    const AnalysisCase& c = GetParam();
    // The wall goes into the profile, so it has to be set up before Draw builds the board. Profile
    // rows count from the top, which makes height - 1 the board's row 0.
    if (c.wallRightOfOrigin)
        extra = [](LevelProfile& p) { p.wallV[LevelProfile::Index(0, p.height - 1)] = true; };
    Draw(c.rows, true);
    // Marked only after Draw, since the chips do not exist before it.
    for (auto [x, y] : c.destroying) ChipAt(x, y)->destroing = true;
    // With anything falling, a chip on its way would break a run and the table would no longer
    // test the shape alone.
    ASSERT_EQ(session->gravity, 0);

    std::optional<Solution> s = S(c.x, c.y)->slotForChip->MatchAnaliz();
    // Compared before any field is read: a solution that is missing or unexpected fails here, and
    // a case that expects none ends at the return below.
    ASSERT_EQ(s.has_value(), c.expected.has_value());
    if (!s) return;
    const Expected& e = *c.expected;
    EXPECT_EQ(s->x, c.x);
    EXPECT_EQ(s->y, c.y);
    EXPECT_EQ(s->id, ChipAt(c.x, c.y)->id);
    EXPECT_EQ(s->count, e.count);
    // For "0a0" this is 1 + 7 + 1 = 9, while count stays 3.
    EXPECT_EQ(s->potencial, e.potencial);
    EXPECT_EQ(s->h, e.h);
    EXPECT_EQ(s->v, e.v);
    EXPECT_EQ(s->posH, e.posH);
    EXPECT_EQ(s->negH, e.negH);
    EXPECT_EQ(s->posV, e.posV);
    EXPECT_EQ(s->negV, e.negV);
}

// Rows are written top first but y counts up from the bottom, so in a board of three rows the
// first string is y = 2.
const std::vector<AnalysisCase> kCases = {
    {"RowOfThreeAtItsLeftEnd", {".....", ".....", "000.."}, 0, 0, Expected{3, 3, true, false, 2, 0, 0, 0}},
    {"RowOfThreeInItsMiddle", {".....", ".....", "000.."}, 1, 0, Expected{3, 3, true, false, 1, 1, 0, 0}},
    {"RowOfFour", {".....", ".....", "0000."}, 3, 0, Expected{4, 4, true, false, 0, 3, 0, 0}},
    {"RowOfFiveInItsMiddle", {".....", ".....", "00000"}, 2, 0, Expected{5, 5, true, false, 2, 2, 0, 0}},
    {"ColumnOfThree", {"1....", "1....", "1...."}, 0, 0, Expected{3, 3, false, true, 0, 0, 2, 0}},
    {"ColumnOfThreeFromItsTop", {"1....", "1....", "1...."}, 0, 2, Expected{3, 3, false, true, 0, 0, 0, 2}},
    {"CornerOfAnL", {"222..", "2....", "2...."}, 0, 2, Expected{5, 5, true, true, 2, 0, 0, 2}},
    {"ArmOfAnLCountsOneAxis", {"222..", "2....", "2...."}, 1, 2, Expected{3, 3, true, false, 1, 1, 0, 0}},
    {"FootOfAT", {"000..", ".0...", ".0..."}, 1, 2, Expected{5, 5, true, true, 1, 1, 0, 2}},
    {"CentreOfACross", {".1...", "111..", ".1..."}, 1, 1, Expected{5, 5, true, true, 1, 1, 1, 1}},
    // One on each side along the row and one above: the single chip above is stored, not counted.
    {"ShortRunIsStoredButNotCounted", {".....", ".0...", "000.."}, 1, 0, Expected{3, 3, true, false, 1, 1, 1, 0}},
    {"TwoInARowIsNoMatch", {".....", ".....", "00..."}, 0, 0, std::nullopt},
    {"AnotherColourEndsTheRun", {".....", ".....", "01000"}, 0, 0, std::nullopt},
    {"AStoneEndsTheRun", {".....", ".....", "0S00."}, 0, 0, std::nullopt},
    {"AHoleEndsTheRun", {".....", ".....", "0#00."}, 0, 0, std::nullopt},
    {"AnEmptyCellEndsTheRun", {".....", ".....", "0_00."}, 0, 0, std::nullopt},
    {"BeyondTheHoleStillMatches", {".....", ".....", "0#000"}, 2, 0, Expected{3, 3, true, false, 2, 0, 0, 0}},
    {"AWallDoesNotStopTheRun", {".....", ".....", "000.."}, 0, 0, Expected{3, 3, true, false, 2, 0, 0, 0}, {}, true},
    {"AChipBeingDestroyedEndsTheRun", {".....", ".....", "000.."}, 0, 0, std::nullopt, {{1, 0}}},
    {"AChipBeingDestroyedIsNoCentre", {".....", ".....", "000.."}, 1, 0, std::nullopt, {{1, 0}}},
    {"AStoneIsNoCentre", {".....", ".....", "S...."}, 0, 0, std::nullopt},
    {"AnEmptyHolderAnswersNone", {".....", ".....", "_000."}, 0, 0, std::nullopt},
    // An area bomb weighs 7, a plain chip 1.
    {"ABombOfTheColourTakesPartAndWeighs", {".....", ".....", "0a0.."}, 0, 0, Expected{3, 9, true, false, 2, 0, 0, 0}},
    {"ABombAsCentre", {".....", ".....", "0a0.."}, 1, 0, Expected{3, 9, true, false, 1, 1, 0, 0}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MatchAnalysisTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AnalysisCase>& p) { return p.param.name; });

class MatchAnalysisMotionTest : public SessionFixture {};

// While anything falls, a chip still on its way to its cell breaks the run through it.
TEST_F(MatchAnalysisMotionTest, AFallingChipBreaksTheRunUntilItLands) {
    // The holes above (1, 0) keep the drawn chips from dropping straight into the gap, which stays
    // open for the chip made below.
    Draw({".#...", ".#...", "0_0.."});
    ASSERT_TRUE(Settle());
    // A chip of colour 0 dropped into (1, 0) from well above.
    Slot* gap = S(1, 0);
    // The chip is made for cell (1, 0) but placed 1.4 above it, so it has a way to fall.
    fa->GetNewSimpleChip(1, 0, gap->sceneObject()->position() + host::Vector3{0, 1.4f, 0}, 0);
    Step();
    // Makes sure the next question is asked while the chip is still in the air.
    ASSERT_GT(session->gravity, 0);
    EXPECT_FALSE(S(0, 0)->slotForChip->MatchAnaliz().has_value());
    ASSERT_TRUE(Settle());
    // The same cell is asked again; the landed chip now joins both neighbours, 1 + 2 = 3.
    std::optional<Solution> s = S(0, 0)->slotForChip->MatchAnaliz();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->count, 3);
}

}  // namespace
