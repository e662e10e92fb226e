#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../support/recorded_levels.h"
#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

class LevelEndTest : public TargetsFixture {
protected:
    int Powerups() const { return static_cast<int>(session->FindPowerups().size()); }

    // A 7 x 7 board of plain chips refilled from generators along the top row.
    void BonusBoard() {
        extra = [this](LevelProfile& p) {
            for (int x = 0; x < p.width; ++x) p.generator[At(x, p.height - 1)] = true;
        };
        session->colorMask = {0, 1, 2, 3, 4, 5};
        profile->chipCount = 6;
        Draw({".......", ".......", ".......", ".......", ".......", ".......", "......."});
        ASSERT_TRUE(Settle());
    }

    // Runs the win bonus to its end and returns the largest number of power-ups that stood on
    // the board at once in each batch.
    std::vector<int> BonusBatches() {
        std::vector<int> batches;
        int peak = 0;
        host::TaskRef t = Run(session->BurnLastMovesToPowerups());
        StepUntil([&] {
            const int n = Powerups();
            peak = std::max(peak, n);
            if (n == 0 && peak > 0) {
                batches.push_back(peak);
                peak = 0;
            }
            return !t.IsRunning();
        }, 120);
        EXPECT_FALSE(t.IsRunning());
        return batches;
    }
};

TEST_F(LevelEndTest, FindPowerupsListsColourThenCrossThenAreaBombs) {
    Draw({"0a1"}, true);
    Chip* area = ChipAt(1, 0);
    Chip* cross = fa->AddPowerup(0, 0, Powerup::CrossBomb);
    Chip* colour = fa->AddPowerup(2, 0, Powerup::ColorBomb);
    Step();
    EXPECT_EQ(session->FindPowerups(), (std::vector<Chip*>{colour, cross, area}));
}

TEST_F(LevelEndTest, CollapseSetsOffEveryPowerupOneEventEach) {
    Draw({"a0101b", "101010", "01c101"}, true);
    ASSERT_EQ(Powerups(), 3);
    const int events = session->eventCount;
    host::TaskRef t = Run(session->CollapseAllPowerups());
    StepUntil([&t] { return !t.IsRunning(); });
    ASSERT_FALSE(t.IsRunning());
    EXPECT_EQ(Powerups(), 0);
    EXPECT_GE(session->eventCount, events + 1);
    EXPECT_LE(session->eventCount, events + 3);
    EXPECT_TRUE(session->CanIWait());
}

// 14 moves left: batches of 6, 6 and 2 power-ups, each set off before the next is added.
TEST_F(LevelEndTest, WinBonusTurnsMovesIntoBatchesOfAtMostSix) {
    BonusBoard();
    profile->limitation = Limitation::Moves;
    session->movesCount = 14;
    session->timeLeft = 30;
    EXPECT_EQ(BonusBatches(), (std::vector<int>{6, 6, 2}));
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_FLOAT_EQ(session->timeLeft, 16);  // both counters run down, whatever the limit
}

// 7.3 seconds left round up to 8 power-ups; the clock ends just below 0.
TEST_F(LevelEndTest, WinBonusOnATimeLevelRoundsTheSecondsUp) {
    BonusBoard();
    profile->limitation = Limitation::Time;
    session->timeLeft = 7.3f;
    session->movesCount = 20;
    EXPECT_EQ(BonusBatches(), (std::vector<int>{6, 2}));
    EXPECT_NEAR(session->timeLeft, -0.7f, 1e-4);
    EXPECT_EQ(session->movesCount, 12);
}

TEST_F(LevelEndTest, WinBonusSetsOffThePowerupsAlreadyOnTheBoardFirst) {
    Draw({"0a1", "101"}, true);
    profile->limitation = Limitation::Moves;
    session->movesCount = 0;
    host::TaskRef t = Run(session->BurnLastMovesToPowerups());
    StepUntil([&t] { return !t.IsRunning(); });
    EXPECT_EQ(Powerups(), 0);
}

struct BestScoreCase {
    std::optional<int> stored;
    int score;
    int best;
};

class WinSettingsTable : public LevelEndTest, public ::testing::WithParamInterface<BestScoreCase> {};

// Level 917: a number no level button of another test registers, so no next level exists.
TEST_P(WinSettingsTable, BestScoreNeverGoesDownAndCompletionIsWrittenOnEveryWin) {
    const BestScoreCase c = GetParam();
    profile->level = 917;
    if (c.stored) host::SettingsStore::SetInt("Best_Score_917", *c.stored);
    session->isPlaying = true;
    session->score = c.score;
    session->ShowWinPopup();
    EXPECT_EQ(host::SettingsStore::GetInt("Best_Score_917", -1), c.best);
    EXPECT_EQ(host::SettingsStore::GetInt("Complete_917", -1), 1);
    EXPECT_FALSE(session->isPlaying);
    EXPECT_EQ(Page(), "LastYouWin");
}

INSTANTIATE_TEST_SUITE_P(Scores, WinSettingsTable,
                         ::testing::Values(BestScoreCase{std::nullopt, 250, 250}, BestScoreCase{100, 250, 250},
                                           BestScoreCase{400, 250, 400}, BestScoreCase{250, 250, 250}));

struct WinPageCase {
    int level;
    const char* page;
};

class WinPageTable : public LevelEndTest, public ::testing::WithParamInterface<WinPageCase> {};

// Levels 1, 2, 3 and 5 exist: a win shows "YouWin" when the level after it exists, else
// "LastYouWin" (a gap counts as the end).
TEST_P(WinPageTable, TheWinPageSaysWhetherANextLevelExists) {
    const WinPageCase c = GetParam();
    RecordedLevels levels({1, 2, 3, 5});
    profile->level = c.level;
    session->isPlaying = true;
    session->ShowWinPopup();
    EXPECT_EQ(Page(), c.page);
    EXPECT_TRUE(levels.opened().empty()) << "the win page opens no level";
}

INSTANTIATE_TEST_SUITE_P(Levels, WinPageTable,
                         ::testing::Values(WinPageCase{1, "YouWin"}, WinPageCase{2, "YouWin"},
                                           WinPageCase{3, "LastYouWin"}, WinPageCase{5, "LastYouWin"},
                                           WinPageCase{4, "YouWin"}, WinPageCase{917, "LastYouWin"}));

TEST_F(LevelEndTest, ALossWritesNothing) {
    profile->level = 917;
    session->isPlaying = true;
    session->score = 999;
    session->ShowLosePopup();
    EXPECT_TRUE(host::SettingsStore::All().empty());
    EXPECT_FALSE(session->isPlaying);
    EXPECT_EQ(Page(), "YouLose");
}

// The whole session on its own tasks, without a player.
class SessionEndTest : public LevelEndTest {
protected:
    void StartLevel(FieldTarget target, Limitation limit) {
        profile->level = 917;
        profile->target = target;
        profile->limitation = limit;
        BonusBoard();
        session->StartSession(target, limit);
    }
    bool Ended() const { return Page() == "LastYouWin" || Page() == "YouLose"; }
};

TEST_F(SessionEndTest, ScoreLevelAtTheThirdStarIsWonAndSaved) {
    profile->firstStarScore = 100;
    profile->thirdStarScore = 300;
    profile->moveCount = 9;
    StartLevel(FieldTarget::Score, Limitation::Moves);
    session->movesCount = 9;
    session->score = 300;
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
    EXPECT_EQ(Page(), "LastYouWin");
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_GE(session->score, 300);
    EXPECT_EQ(host::SettingsStore::GetInt("Best_Score_917", 0), session->score);
    EXPECT_EQ(host::SettingsStore::GetInt("Complete_917", 0), 1);
    EXPECT_EQ(host::SceneObject::Find("Slots"), nullptr);  // the board is gone
}

// The whole win with a level after this one ends on "YouWin".
TEST_F(SessionEndTest, AWonLevelWithANextLevelShowsYouWin) {
    profile->firstStarScore = 100;
    profile->thirdStarScore = 300;
    StartLevel(FieldTarget::Score, Limitation::Moves);
    RecordedLevels levels({917, 918});
    session->movesCount = 2;
    session->score = 300;
    ASSERT_TRUE(StepUntil([this] { return Page() == "YouWin" || Ended(); }, 120));
    EXPECT_EQ(Page(), "YouWin");
    EXPECT_EQ(host::SettingsStore::GetInt("Complete_917", 0), 1);
}

// Every move left after a win becomes a power-up, also while the chips of the last batch are
// still flying off the board: the bonus draws only from chips that stand in a cell. A board
// without generators is quiet again while the popped chips still fly.
struct WinBonusCase {
    int movesLeft;
    bool refill;  // generators along the top row refill the board
};

class WinBonusCount : public SessionEndTest, public ::testing::WithParamInterface<WinBonusCase> {};

TEST_P(WinBonusCount, EveryMoveLeftAfterAWinMakesItsPowerup) {
    const WinBonusCase c = GetParam();
    profile->level = 917;
    profile->firstStarScore = 100;
    profile->thirdStarScore = 300;
    profile->moveCount = 30;
    profile->target = FieldTarget::Score;
    profile->limitation = Limitation::Moves;
    if (c.refill) {
        BonusBoard();
    } else {
        session->colorMask = {0, 1, 2, 3, 4, 5};
        profile->chipCount = 6;
        Draw(std::vector<std::string>(12, std::string(12, '.')));
        ASSERT_TRUE(Settle());
    }
    session->StartSession(FieldTarget::Score, Limitation::Moves);
    session->movesCount = c.movesLeft;
    session->score = 300;
    std::vector<host::Ref<Chip>> seen;
    int made = 0;
    int lastMoves = session->movesCount;
    ASSERT_TRUE(StepUntil([&] {
        std::vector<Chip*> fresh;
        for (Chip* chip : session->FindPowerups())
            if (std::none_of(seen.begin(), seen.end(), [chip](const host::Ref<Chip>& r) { return r.Get() == chip; }))
                fresh.push_back(chip);
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        // The bonus lowers the move counter in the step in which it adds the power-up; a match
        // of the falls may make another in the same frame, so at most one counts per move.
        made += std::min(static_cast<int>(fresh.size()), lastMoves - session->movesCount);
        lastMoves = session->movesCount;
        return Ended();
    }, 180));
    EXPECT_EQ(Page(), "LastYouWin");
    EXPECT_EQ(made, c.movesLeft);
    EXPECT_EQ(session->movesCount, 0);
}

INSTANTIATE_TEST_SUITE_P(MovesLeft, WinBonusCount,
                         ::testing::Values(WinBonusCase{1, true}, WinBonusCase{6, true}, WinBonusCase{14, true},
                                           WinBonusCase{20, true}, WinBonusCase{9, false}, WinBonusCase{12, false}));

TEST_F(SessionEndTest, ScoreLevelOutOfMovesBelowTheFirstStarIsLost) {
    profile->firstStarScore = 100000;
    profile->thirdStarScore = 200000;
    StartLevel(FieldTarget::Score, Limitation::Moves);
    session->movesCount = 0;
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
    EXPECT_EQ(Page(), "YouLose");
    EXPECT_FALSE(host::SettingsStore::HasKey("Best_Score_917"));
    EXPECT_FALSE(host::SettingsStore::HasKey("Complete_917"));
}

TEST_F(SessionEndTest, TimeLevelIsLostWhenTheClockPassesZero) {
    profile->firstStarScore = 100000;
    profile->thirdStarScore = 200000;
    StartLevel(FieldTarget::Score, Limitation::Time);
    session->timeLeft = 1.5f;
    ASSERT_TRUE(StepUntil([this] { return Ended(); }, 120));
    EXPECT_EQ(Page(), "YouLose");
    EXPECT_LE(session->timeLeft, 0.0f);
    EXPECT_TRUE(session->outOfLimit);
    EXPECT_TRUE(host::SettingsStore::All().empty());
}

}  // namespace
