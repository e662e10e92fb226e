#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

// Four colours, four chips each, laid out so that no swap lines up three: repairable.
const std::vector<std::string> kStuck{"0101", "2323", "0101", "2323"};

class ShuffleTest : public TargetsFixture {
protected:
    std::map<Slot*, host::Vector3> CellPositions() const {
        std::map<Slot*, host::Vector3> out;
        for (Slot* s : host::Scene::FindAll<Slot>()) out[s] = s->sceneObject()->position();
        return out;
    }
    bool ChipsRestOnTheirCells() const {
        for (int x = 0; x < F().width; ++x)
            for (int y = 0; y < F().height; ++y)
                if (Chip* c = ChipAt(x, y); c && c->sceneObject()->position() != S(x, y)->sceneObject()->position())
                    return false;
        return true;
    }
    // Runs a shuffle to its end (or at most `seconds`).
    void RunShuffle(bool f, double seconds = 60) {
        host::TaskRef t = Run(session->Shuffle(f));
        StepUntil([&t] { return !t.IsRunning(); }, seconds);
        ASSERT_FALSE(t.IsRunning());
    }
};

TEST_F(ShuffleTest, ABoardWithAMoveIsLeftAlone) {
    for (const std::vector<std::string>& rows : {std::vector<std::string>{"2323", "0010"}, {"ab"}}) {
        Draw(rows, true);
        const int events = session->eventCount;
        const std::vector<Chip*> chips = Chips();
        RunShuffle(false);
        EXPECT_TRUE(session->isPlaying);
        EXPECT_EQ(session->eventCount, events);
        EXPECT_EQ(Chips(), chips);
    }
}

TEST_F(ShuffleTest, AStuckBoardGetsAMoveAndNoReadyMatch) {
    Draw(kStuck, true);
    ASSERT_TRUE(session->FindMoves().empty());
    ASSERT_TRUE(session->FindSolutions().empty());
    const auto cells = CellPositions();
    const int events = session->eventCount;

    host::TaskRef t = Run(session->Shuffle(false));
    EXPECT_FALSE(session->isPlaying);  // nothing resolves, hints or falls meanwhile
    // The cells fly together to the middle of the board ...
    EXPECT_TRUE(StepUntil([&cells] {
        for (const auto& [slot, at] : cells)
            if (slot->sceneObject()->position() != host::Vector3(0, 0, 0)) return false;
        return true;
    }, 1));
    // ... and apart again.
    StepUntil([&t] { return !t.IsRunning(); });
    ASSERT_FALSE(t.IsRunning());

    EXPECT_TRUE(session->isPlaying);
    EXPECT_GT(session->eventCount, events);  // every pass is a board event
    EXPECT_FALSE(session->FindMoves().empty());
    EXPECT_TRUE(session->FindSolutions().empty());
    for (const auto& [slot, at] : cells) EXPECT_EQ(slot->sceneObject()->position(), at);
    EXPECT_TRUE(ChipsRestOnTheirCells());
    EXPECT_EQ(FlashingCount(), 0);
}

TEST_F(ShuffleTest, ForcedShuffleRearrangesABoardThatHasMoves) {
    Draw({"2323", "0010", "3232", "1001"}, true);
    const std::vector<Chip*> before = Chips();
    RunShuffle(true);
    EXPECT_TRUE(session->isPlaying);
    EXPECT_NE(Chips(), before);
    EXPECT_FALSE(session->FindMoves().empty());
    EXPECT_TRUE(session->FindSolutions().empty());
}

TEST_F(ShuffleTest, SugarDropsAndChipsOnBlockedCellsStayPut) {
    extra = [this](LevelProfile& p) { p.block[At(0, 3)] = 5; };  // a branch holds its chip
    Draw({"0101", "2U23", "0101", "2323"}, true);
    Chip* sugar = ChipAt(1, 2);
    Chip* pinned = ChipAt(0, 3);
    ASSERT_EQ(sugar->chipType, "SugarChip");
    ASSERT_NE(pinned, nullptr);
    RunShuffle(true);
    EXPECT_EQ(ChipAt(1, 2), sugar);
    EXPECT_EQ(ChipAt(0, 3), pinned);
    EXPECT_TRUE(session->isPlaying);
}

// Two chips can never make a move: after the pass limit the level is lost, the cells stay
// gathered and the board is not live. With two holders every pass exchanges the second with the
// first, so after the 151 passes the two chips have changed places.
TEST_F(ShuffleTest, AnUnrepairableBoardIsLostAfterThePassLimit) {
    Draw({"01"}, true);
    Chip* left = ChipAt(0, 0);
    Chip* right = ChipAt(1, 0);
    const int events = session->eventCount;

    RunShuffle(false);

    EXPECT_EQ(Page(), "YouLose");
    EXPECT_FALSE(session->isPlaying);
    EXPECT_EQ(session->eventCount, events + 151);
    EXPECT_EQ(S(0, 0)->sceneObject()->position(), host::Vector3(0, 0, 0));
    EXPECT_EQ(S(1, 0)->sceneObject()->position(), host::Vector3(0, 0, 0));
    EXPECT_EQ(ChipAt(0, 0), right);
    EXPECT_EQ(ChipAt(1, 0), left);
}

// A timed Score level already past its first star gets stuck for good: lost it is, and the
// clock running out behind the lose page changes nothing any more.
TEST_F(ShuffleTest, ALevelLostToTheShuffleStaysLost) {
    profile->target = FieldTarget::Score;
    profile->limitation = Limitation::Time;
    profile->level = 917;
    profile->firstStarScore = 5;
    profile->thirdStarScore = 1000;
    Draw({"01"}, true);
    session->StartSession(FieldTarget::Score, Limitation::Time);
    session->timeLeft = 8;
    session->score = 50;
    ASSERT_TRUE(StepUntil([this] { return Page() == "YouLose"; }, 30));
    EXPECT_GT(session->timeLeft, 0);
    StepSeconds(20);
    EXPECT_EQ(Page(), "YouLose");
    EXPECT_FALSE(host::SettingsStore::HasKey("Complete_917"));
    EXPECT_FALSE(host::SettingsStore::HasKey("Best_Score_917"));
}

TEST_F(ShuffleTest, TheWatcherShufflesOneQuietSecondAfterABoardEvent) {
    Draw(kStuck, true);
    const int events = session->eventCount;
    Run(session->ShuffleRoutine());
    StepSeconds(0.9);
    EXPECT_TRUE(session->isPlaying);
    EXPECT_EQ(session->eventCount, events);
    StepSeconds(0.3);
    EXPECT_FALSE(session->isPlaying);  // gathering
    StepUntil([this] { return session->isPlaying; });
    EXPECT_FALSE(session->FindMoves().empty());

    // The board is examined once per board event: with the shuffle's own events seen, a
    // quiet board with moves stays as it is.
    const std::vector<Chip*> after = Chips();
    StepSeconds(3);
    EXPECT_EQ(Chips(), after);
    EXPECT_TRUE(session->isPlaying);
}

TEST_F(ShuffleTest, NoShuffleOnceTheTargetHasBeenDecided) {
    Draw(kStuck, true);
    session->targetRoutineIsOver = true;
    const int events = session->eventCount;
    Run(session->ShuffleRoutine());
    StepSeconds(3);
    EXPECT_TRUE(session->isPlaying);
    EXPECT_EQ(session->eventCount, events);
    EXPECT_TRUE(session->FindMoves().empty());
}

TEST_F(ShuffleTest, NoShuffleWhileTheBoardIsNotLive) {
    Draw(kStuck, true);
    session->isPlaying = false;
    const int events = session->eventCount;
    RunShuffle(false);
    EXPECT_EQ(session->eventCount, events);
    EXPECT_EQ(Page(), "");
}

}  // namespace
