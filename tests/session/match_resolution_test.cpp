#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/session_fixture.h"
#include "chips/bomb_cell.h"

using session_test::SessionFixture;

namespace {

class ResolutionFixture : public SessionFixture {
protected:
    // Starts the resolution loop alone; its first pass runs inside this call.
    host::TaskRef Resolve() { return session->StartTask(session->FindingSolutionsRoutine()); }

    // Every chip of the board whose destruction has not begun, with this kind name.
    int Count(const std::string& chipType) const {
        int n = 0;
        for (Chip* c : host::Scene::FindAll<Chip>())
            if (!c->destroing && c->chipType == chipType) ++n;
        return n;
    }
    // Gives every chip on the board the movement number 0.
    void Unstamp() {
        for (Chip* c : host::Scene::FindAll<Chip>()) c->movementID = 0;
    }
};

struct ShapeCase {
    std::string name;
    std::vector<std::string> rows;         // top row first; see SessionFixture::Draw
    std::optional<std::pair<int, int>> last;  // the chip that moved last; none: every number 0
    int score;
    std::string powerup;                   // kind name of the power-up made, "" for none
    std::pair<int, int> powerupCell;
};

// One match on a still board: its score, and the power-up made where the last-moved chip stood.
class ShapeTest : public ResolutionFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ScoresAndMakesItsPowerup) {
    const ShapeCase& c = GetParam();
    Draw(c.rows, true);
    Unstamp();
    if (c.last) ChipAt(c.last->first, c.last->second)->movementID = 100;
    const int event = session->eventCount;

    Resolve();

    EXPECT_EQ(session->score, c.score);
    EXPECT_EQ(session->eventCount, event + 1);
    const int bombs = Count("SimpleBomb") + Count("CrossBomb") + Count("ColorBomb");
    if (c.powerup.empty()) {
        EXPECT_EQ(bombs, 0);
        return;
    }
    EXPECT_EQ(bombs, 1);
    Chip* made = ChipAt(c.powerupCell.first, c.powerupCell.second);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->chipType, c.powerup);
    EXPECT_EQ(made->id, 0);
}

const std::vector<ShapeCase> kShapes = {
    {"StraightThree", {".....", ".....", "000.."}, std::pair{1, 0}, 9, "", {}},
    {"StraightFourAtTheRowsEnd", {".....", ".....", "0000."}, std::pair{0, 0}, 20, "SimpleBomb", {0, 0}},
    {"StraightFour", {".....", ".....", ".0000"}, std::pair{3, 0}, 20, "SimpleBomb", {3, 0}},
    {"StraightFive", {".....", ".....", "00000"}, std::pair{4, 0}, 40, "ColorBomb", {4, 0}},
    {"StraightSix", {"......", "......", "000000"}, std::pair{2, 0}, 78, "ColorBomb", {2, 0}},
    {"StraightSeven", {".......", "0000000"}, std::pair{6, 0}, 161, "ColorBomb", {6, 0}},
    {"StraightEight", {"........", "00000000"}, std::pair{0, 0}, 320, "ColorBomb", {0, 0}},
    {"StraightNine", {".........", "000000000"}, std::pair{4, 0}, 639, "ColorBomb", {4, 0}},
    {"ColumnOfFour", {"0....", "0....", "0....", "0...."}, std::pair{0, 3}, 20, "SimpleBomb", {0, 3}},
    {"LOfFive", {"000..", "0....", "0...."}, std::pair{0, 0}, 40, "CrossBomb", {0, 0}},
    {"TOfFive", {"000..", ".0...", ".0..."}, std::pair{2, 2}, 40, "CrossBomb", {2, 2}},
    {"CrossOfFive", {".0...", "000..", ".0..."}, std::pair{1, 1}, 40, "CrossBomb", {1, 1}},
    {"LOfSix", {"000..", "0....", "0....", "0...."}, std::pair{2, 3}, 78, "CrossBomb", {2, 3}},
    // Without any stamp the first chip walked wins: right of the centre in a row, above it in a
    // column; the centre (the first holder the board lists, at the lower left) never does on a tie.
    {"UnstampedRowGivesTheChipRightOfTheCentre", {".....", ".....", "0000."}, std::nullopt, 20, "SimpleBomb", {1, 0}},
    {"UnstampedColumnGivesTheChipAboveTheCentre", {"0....", "0....", "0....", "0...."}, std::nullopt, 20, "SimpleBomb",
     {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Resolution, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

class MatchResolutionTest : public ResolutionFixture {};

TEST_F(MatchResolutionTest, FindSolutionsAsksEveryHolderAndChangesNothing) {
    Draw({".....", "1....", "1....", "1000."}, true);
    const std::vector<Solution> found = session->FindSolutions();
    // Three cells of the column and three of the row: the corner chip (0, 0) is blue, not red.
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(session->eventCount, 1);
    for (const Solution& s : found) EXPECT_FALSE(ChipAt(s.x, s.y)->destroing);
}

// The look keeps its list of holders while nothing that FindAll reads changed; each way a
// holder leaves or comes back between two looks must show in the next one. A row of three: each
// of its holders finds the match, so the answer counts the holders asked.
struct HolderChange {
    const char* name;
    std::function<void(SlotForChip*)> leave;
    std::function<void(SlotForChip*)> back;  // none: it does not come back
};

void PrintTo(const HolderChange& c, std::ostream* os) { *os << c.name; }

class KeptHoldersFollow : public ResolutionFixture, public ::testing::WithParamInterface<HolderChange> {};

TEST_P(KeptHoldersFollow, EveryLookAsksTheHoldersThereAreNow) {
    Draw({".....", "000.."}, true);
    ASSERT_EQ(session->FindSolutions().size(), 3u);
    SlotForChip* holder = S(1, 0)->slotForChip.Get();
    GetParam().leave(holder);
    EXPECT_EQ(session->FindSolutions().size(), 2u);
    if (!GetParam().back) return;
    GetParam().back(holder);
    EXPECT_EQ(session->FindSolutions().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptHoldersFollow,
    ::testing::Values(HolderChange{"disabled", [](SlotForChip* h) { h->SetEnabled(false); },
                                   [](SlotForChip* h) { h->SetEnabled(true); }},
                      HolderChange{"cellDeactivated", [](SlotForChip* h) { h->sceneObject()->SetActive(false); },
                                   [](SlotForChip* h) { h->sceneObject()->SetActive(true); }},
                      HolderChange{"destroyed", [](SlotForChip* h) { host::Behaviour::Destroy(h); }, {}}),
    [](const ::testing::TestParamInfo<HolderChange>& p) { return std::string(p.param.name); });

// Both matches of one board go in one pass, the heavier first, even when it is the shorter one:
// the four's bomb is born in the second resolution's event.
TEST_F(MatchResolutionTest, EveryStandingMatchGoesInOnePassHeaviestFirst) {
    Draw({"0a0...", "......", "1111.."}, true);
    const int event = session->eventCount;
    Resolve();
    EXPECT_EQ(session->eventCount, event + 2);
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(ChipAt(x, 2) == nullptr || ChipAt(x, 2)->destroing) << x;
    Chip* bomb = ChipAt(3, 0);
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->chipType, "SimpleBomb");
    EXPECT_EQ(bomb->GetBehaviour<SimpleBomb>()->birth, event + 2);
}

TEST_F(MatchResolutionTest, AMatchHitsTheJellyUnderItAndTheStoneBesideIt) {
    extra = [](LevelProfile& p) { p.jelly[LevelProfile::Index(1, p.height - 1)] = 2; };
    Draw({".S...", "000.."}, true);
    Jelly* jelly = S(1, 0)->GetJelly();
    ASSERT_NE(jelly, nullptr);
    Chip* stone = ChipAt(1, 1);
    Resolve();
    EXPECT_EQ(jelly->level, 1);
    EXPECT_TRUE(stone->destroing);
}

// A chip on a branch: the branch takes the hit, the chip stays, and its cell hits no neighbours.
TEST_F(MatchResolutionTest, AMatchedChipOnABlockedCellStaysAndItsBlockerTakesTheHit) {
    extra = [](LevelProfile& p) { p.block[LevelProfile::Index(0, p.height - 1)] = 5; };
    Draw({"S....", "000.."}, true);
    Chip* pinned = ChipAt(0, 0);
    Chip* stone = ChipAt(0, 1);
    ASSERT_NE(S(0, 0)->block.Get(), nullptr);
    Resolve();
    EXPECT_EQ(S(0, 0)->block.Get(), nullptr);
    EXPECT_FALSE(pinned->destroing);
    EXPECT_EQ(ChipAt(0, 0), pinned);
    EXPECT_TRUE(ChipAt(1, 0) == nullptr || ChipAt(1, 0)->destroing);
    EXPECT_FALSE(stone->destroing);
}

// When every chip of a match stands on a blocked cell, nothing is destroyed: the pass ends there
// for the frame instead of resolving the same record again, and the freed chips go next frame.
TEST_F(MatchResolutionTest, ARecordOnBlockedCellsOnlyIsNotResolvedAgainInTheSameFrame) {
    extra = [](LevelProfile& p) {
        for (int x = 0; x < 4; ++x) p.block[LevelProfile::Index(x, p.height - 1)] = 5;
    };
    Draw({".....", "0000."}, true);
    const int event = session->eventCount;
    Resolve();
    EXPECT_EQ(session->eventCount, event + 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(S(x, 0)->block.Get(), nullptr) << x;
        EXPECT_FALSE(ChipAt(x, 0)->destroing) << x;
    }
    EXPECT_EQ(Count("SimpleBomb"), 0);  // no chip freed its cell for it

    Step();
    EXPECT_EQ(session->eventCount, event + 2);
    EXPECT_EQ(Count("SimpleBomb"), 1);
    for (int x = 0; x < 4; ++x) {
        if (ChipAt(x, 0)->chipType != "SimpleBomb") {
            EXPECT_TRUE(ChipAt(x, 0)->destroing) << x;
        }
    }
}

TEST_F(MatchResolutionTest, ARecordWhoseCentreNoLongerMatchesOnlyCountsTheEvent) {
    Draw({".....", "000.."}, true);
    std::vector<Solution> found = session->FindSolutions();
    ASSERT_FALSE(found.empty());
    ChipAt(found.front().x, found.front().y)->destroing = true;
    const int event = session->eventCount;
    EXPECT_EQ(session->MatchSolution(found.front()), 0);
    EXPECT_EQ(session->eventCount, event + 1);
    EXPECT_EQ(session->score, 0);
}

TEST_F(MatchResolutionTest, NothingIsResolvedWhileTheBoardIsNotLive) {
    Draw({".....", "000.."}, true);
    session->isPlaying = false;
    Resolve();
    Step(10);
    EXPECT_EQ(session->score, 0);
    session->isPlaying = true;
    Step();
    EXPECT_EQ(session->score, 9);
}

// The player swaps a chip into a straight four: the match waits for the swap to end and the
// board to stay still for 0.1 s, and the bomb is made in the cell the chip was swapped into.
TEST_F(MatchResolutionTest, ASwappedFourMakesItsBombWhereTheChipArrived) {
    Draw({".....", "..0..", "00101"});
    ASSERT_TRUE(Settle());
    Resolve();
    Chip* moved = ChipAt(2, 1);
    moved->Swap(Side::Bottom);
    ASSERT_EQ(session->animate, 1);
    int frames = 0;
    while (session->animate > 0 && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_EQ(session->animate, 0);
    ASSERT_EQ(ChipAt(2, 0), moved);
    EXPECT_FALSE(moved->destroing);
    int waited = 0;
    while (!moved->destroing && waited < 60) {
        Step();
        ++waited;
    }
    EXPECT_TRUE(moved->destroing);
    EXPECT_GE(waited, 6);   // more than 0.1 s of a still board at 60 frames a second
    EXPECT_LE(waited, 8);
    EXPECT_EQ(session->score, 20);
    ASSERT_NE(ChipAt(2, 0), nullptr);
    EXPECT_EQ(ChipAt(2, 0)->chipType, "SimpleBomb");
}

// A cascade: chips fall into the cleared cells, and the match they make is resolved once they
// have landed.
TEST_F(MatchResolutionTest, AMatchMadeByFallingChipsIsResolvedAfterTheyLand) {
    // Walls keep the chips of the second column from sliding into the first one.
    extra = [](LevelProfile& p) {
        for (int y = 1; y < p.height; ++y) p.wallV[LevelProfile::Index(0, p.height - 1 - y)] = true;
    };
    Draw({"2....", "1....", "1....", "000..", "1...."});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(session->score, 0);
    Resolve();
    // The row of three at y = 1 goes; the first column drops by one cell, and its two 1s line up
    // with the 1 at the bottom.
    ASSERT_TRUE(Settle());
    Step(30);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(session->score, 9 + 9);
    EXPECT_EQ(ChipAt(0, 0)->id, 2);
}

// FindSolutions keeps its empty answer while the board stands still; each way the board can come
// to hold a match must wake it, as the game makes them.
class KeptNoMatchWakes;
struct WakeCase {
    const char* name;
    std::vector<std::string> rows;
    std::function<void(KeptNoMatchWakes&)> change;  // makes the bottom row match
    std::function<void(KeptNoMatchWakes&)> before = {};  // made before the first look
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class KeptNoMatchWakes : public ResolutionFixture, public ::testing::WithParamInterface<WakeCase> {
public:
    SessionAssistant& Session() { return *session; }
    AnimationAssistant& Animation() { return *animation; }
    Chip* ChipIn(int x, int y) { return ChipAt(x, y); }
    Chip* Place(int x, int y, char c) { return Put(x, y, c); }
    host::Behaviour* HolderIn(int x, int y) { return fa->GetSlot(x, y)->slotForChip; }
};

TEST_P(KeptNoMatchWakes, ANewMatchIsFound) {
    const WakeCase& c = GetParam();
    Draw(c.rows, true);
    if (c.before) c.before(*this);
    ASSERT_TRUE(session->FindSolutions().empty());
    ASSERT_TRUE(session->FindSolutions().empty());  // asked again: the kept answer
    c.change(*this);
    Step();
    const std::vector<Solution> found = session->FindSolutions();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().y, 0);
    EXPECT_TRUE(found.front().h);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptNoMatchWakes,
    ::testing::Values(
        // Two chips exchanged on the spot, as the shuffle does.
        WakeCase{"AnInstantSwap", {"1..", "0..", "100"},
                 [](KeptNoMatchWakes& k) { k.Animation().SwapTwoItemNow(k.ChipIn(0, 0), k.ChipIn(0, 1)); }},
        // A new chip put into a cell.
        WakeCase{"ANewChip", {"..3", "001"}, [](KeptNoMatchWakes& k) { k.Place(2, 0, '0'); }},
        // A bomb that went off in the very event it was made stays on the board and matches again.
        WakeCase{"ABombThatStays", {"...", "0a0"},
                 [](KeptNoMatchWakes& k) { ASSERT_TRUE(BombCell::StaysOnBoard(k.ChipIn(1, 0), k.Session().eventCount)); },
                 [](KeptNoMatchWakes& k) { k.ChipIn(1, 0)->destroing = true; }},  // as its destruction begins
        // A holder back in play: the board itself is as it was, only the holders listed differ.
        // With none of the row's holders listed no match is looked for from its cells.
        WakeCase{"AHolderEnabledAgain", {"...", "000"}, [](KeptNoMatchWakes& k) { k.HolderIn(1, 0)->SetEnabled(true); },
                 [](KeptNoMatchWakes& k) {
                     for (int x = 0; x < 3; ++x) k.HolderIn(x, 0)->SetEnabled(false);
                 }},
        WakeCase{"AHoldersCellActiveAgain", {"...", "000"},
                 [](KeptNoMatchWakes& k) { k.HolderIn(1, 0)->sceneObject()->SetActive(true); },
                 [](KeptNoMatchWakes& k) {
                     for (int x = 0; x < 3; ++x) k.HolderIn(x, 0)->SetEnabled(false);
                     k.HolderIn(1, 0)->SetEnabled(true);
                     k.HolderIn(1, 0)->sceneObject()->SetActive(false);
                 }}),
    [](const ::testing::TestParamInfo<WakeCase>& param) { return std::string(param.param.name); });

// A chip falling into the gap of a row completes it: found once it has landed.
TEST_F(MatchResolutionTest, AKeptNoMatchWakesWhenAChipLandsInTheGap) {
    Draw({"#0#", "#1#", "0_0"}, false);
    ASSERT_TRUE(driver.StepUntil([&] { return session->CanIWait() && ChipAt(1, 0); }, 5));
    ASSERT_TRUE(session->FindSolutions().empty());
    fa->GetSlot(1, 0)->slotForChip->CrushChip();  // the 1 goes; the 0 above falls into the gap
    ASSERT_TRUE(driver.StepUntil([&] { return session->CanIWait() && ChipAt(1, 0) && ChipAt(1, 0)->id == 0; }, 5));
    EXPECT_FALSE(session->FindSolutions().empty());
}

}  // namespace
