/*
 * Checks the session's bookkeeping: its activity counters and the gates built on them, reset, the
 * start and stop of its tasks, extra moves, the removal of the board, and moving between levels.
 * Many tests write the session's public fields directly to reach a state, then call one method or
 * step some frames and read the fields back. The main loop is started alone where its ending is
 * tested, so the flags it waits for are raised by hand. A null fa->slotFolder is the sign that the
 * board has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/recorded_levels.h"
#include "../support/session_fixture.h"
#include "debug/debug_panel.h"

using session_test::SessionFixture;

namespace {

class SessionAssistantTest : public SessionFixture {};

// One write to the gravity counter: the value before, the value passed to SetGravity, and the
// value that must be read back.
struct GravityCase {
    int start;
    int written;
    int stored;
};

TEST_F(SessionAssistantTest, GravityNeverStoresANegativeValue) {
    const GravityCase cases[] = {{0, -1, 0}, {3, -5, 0}, {2, 5, 5}, {4, 3, 3}, {0, 0, 0}};
    for (const auto& c : cases) {
        // The start value goes straight into the field, so only the second write passes through
        // the setter. Writing -5 over 3 must give 0, while 5 over 2 is stored unchanged.
        session->gravity = c.start;
        session->SetGravity(c.written);
        EXPECT_EQ(session->Gravity(), c.stored) << c.start << " <- " << c.written;
    }
}

// Three activity counts and the answers the four predicates must give for them.
struct GateCase {
    int animate, matching, gravity;
    bool canAnimate, canMatch, canGravity, canWait;
};

// The table's rules: animating needs matching and gravity at 0; matching needs animate and gravity
// at 0; waiting needs all three at 0. Gravity is allowed when it is already above 0, whatever the
// others are, or when all three are 0. So 1/0/1 allows gravity alone, and 1/0/0 allows only
// further animation.
TEST_F(SessionAssistantTest, GatingPredicates) {
    const GateCase cases[] = {
        {0, 0, 0, true, true, true, true},     {1, 0, 0, true, false, false, false},
        {0, 1, 0, false, true, false, false},  {0, 0, 1, false, false, true, false},
        {1, 1, 0, false, false, false, false}, {1, 0, 1, false, false, true, false},
        {0, 1, 1, false, false, true, false},  {2, 3, 4, false, false, true, false},
    };
    for (const auto& c : cases) {
        session->animate = c.animate;
        session->matching = c.matching;
        session->gravity = c.gravity;
        const std::string at = std::to_string(c.animate) + "/" + std::to_string(c.matching) + "/" + std::to_string(c.gravity);
        EXPECT_EQ(session->CanIAnimate(), c.canAnimate) << at;
        EXPECT_EQ(session->CanIMatch(), c.canMatch) << at;
        EXPECT_EQ(session->CanIGravity(), c.canGravity) << at;
        EXPECT_EQ(session->CanIWait(), c.canWait) << at;
    }
}

TEST_F(SessionAssistantTest, CountersAndMovementNumbers) {
    session->EventCounter();
    session->EventCounter();
    EXPECT_EQ(session->eventCount, 2);
    // The number is raised before it is returned, so the first movement gets 1 and lastMovementId
    // equals the latest number handed out.
    EXPECT_EQ(session->GetMovementID(), 1);
    EXPECT_EQ(session->GetMovementID(), 2);
    EXPECT_EQ(session->lastMovementId, 2);
    session->AddSolution(Solution{});
    EXPECT_EQ(session->solutions.size(), 1u);
}

TEST_F(SessionAssistantTest, ResetPreparesANewSessionAndLeavesTheRest) {
    // Every field checked below first gets a value that differs from its reset value, so one that
    // Reset skips shows up. Moves and time are the two that come from the profile, 17 and 45,
    // instead of going to a fixed value.
    profile->moveCount = 17;
    profile->duraction = 45;
    session->animate = 2;
    session->gravity = 3;
    session->matching = 4;
    session->eventCount = 9;
    session->lastMovementId = 30;
    session->swapEvent = 5;
    session->score = 120;
    session->firstChipGeneration = false;
    session->isPlaying = false;
    session->countOfEachTargetCount = {1, 2, 3, 4, 5, 6};
    session->creatingSugarTask = 2;
    session->reachedTheTarget = session->outOfLimit = true;
    session->targetRoutineIsOver = session->limitationRoutineIsOver = true;
    session->wait = true;
    session->colorMask = {5, 4, 3, 2, 1, 0};
    session->targetSugarDropsCount = 7;
    session->AddSolution(Solution{});

    // Reset is static and finds its session through SessionAssistant::main.
    SessionAssistant::Reset();

    EXPECT_EQ(session->animate, 0);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(session->matching, 0);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(session->lastMovementId, 0);
    EXPECT_EQ(session->swapEvent, 0);
    EXPECT_EQ(session->score, 0);
    EXPECT_TRUE(session->firstChipGeneration);
    EXPECT_TRUE(session->isPlaying);
    EXPECT_EQ(session->movesCount, 17);
    EXPECT_FLOAT_EQ(session->timeLeft, 45);
    EXPECT_EQ(session->countOfEachTargetCount, (std::array<int, 6>{}));
    EXPECT_EQ(session->creatingSugarTask, 0);
    EXPECT_FALSE(session->reachedTheTarget);
    EXPECT_FALSE(session->outOfLimit);
    EXPECT_FALSE(session->targetRoutineIsOver);
    EXPECT_FALSE(session->limitationRoutineIsOver);
    // Left as they were.
    EXPECT_TRUE(session->wait);
    EXPECT_EQ(session->colorMask, (std::array<int, 6>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(session->targetSugarDropsCount, 7);
    EXPECT_EQ(session->solutions.size(), 1u);
}

TEST_F(SessionAssistantTest, ResetWithoutASessionDoesNothing) {
    // DestroyNow clears main at once, so Reset has no session to work on and must return without
    // touching one.
    host::SceneObject::DestroyNow(session->sceneObject());
    ASSERT_EQ(SessionAssistant::main, nullptr);
    SessionAssistant::Reset();
}

// Seven tasks run side by side; a second start stops every task of the first session first.
TEST_F(SessionAssistantTest, StartSessionLaunchesSevenTasksAndStopsTheOldOnes) {
    Draw({"012", "120"});
    session->StartSession(FieldTarget::Score, Limitation::Moves);
    // Copied by value, because the second StartSession refills sessionTasks. The copied references
    // must still be able to tell that their tasks have stopped.
    std::vector<host::TaskRef> first = session->sessionTasks;
    ASSERT_EQ(first.size(), 7u);
    Step(3);
    for (const auto& t : first) EXPECT_TRUE(t.IsRunning());

    session->StartSession(FieldTarget::Score, Limitation::Time);
    for (const auto& t : first) EXPECT_FALSE(t.IsRunning());
    ASSERT_EQ(session->sessionTasks.size(), 7u);
    Step(3);
    for (const auto& t : session->sessionTasks) EXPECT_TRUE(t.IsRunning());
}

// AddExtraMoves adds 5 and releases the wait only while isPlaying is true; otherwise it changes
// neither, so the count stays at 5 instead of reaching 10. Continue releases the wait even when
// the session is not playing.
TEST_F(SessionAssistantTest, ExtraMovesOnlyWhileTheBoardIsLive) {
    session->isPlaying = true;
    session->movesCount = 0;
    session->wait = true;
    session->AddExtraMoves();
    EXPECT_EQ(session->movesCount, 5);
    EXPECT_FALSE(session->wait);

    session->isPlaying = false;
    session->wait = true;
    session->AddExtraMoves();
    EXPECT_EQ(session->movesCount, 5);
    EXPECT_TRUE(session->wait);

    session->Continue();
    EXPECT_FALSE(session->wait);
}

// The main loop ends the session once the limit task is over: the board goes.
TEST_F(SessionAssistantTest, TheMainLoopRemovesTheBoardWhenTheLimitIsOver) {
    Draw({"012", "120"});
    host::TaskRef loop = session->StartTask(session->BaseSession());
    Step(5);
    EXPECT_TRUE(loop.IsRunning());
    EXPECT_NE(fa->slotFolder.Get(), nullptr);
    session->limitationRoutineIsOver = true;
    // Bounded to 120 frames, so a loop that never ends fails the next check instead of hanging the
    // test.
    for (int i = 0; i < 120 && loop.IsRunning(); ++i) Step();
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(fa->slotFolder.Get(), nullptr);
}

// On a win the board stays until it has been quiet for a second.
TEST_F(SessionAssistantTest, AWonSessionWaitsForAQuietBoardBeforeRemovingIt) {
    Draw({"012", "120"});
    session->movesCount = 0;
    host::TaskRef loop = session->StartTask(session->BaseSession());
    session->reachedTheTarget = true;
    session->targetRoutineIsOver = true;
    // A matching count above 0 makes CanIWait false, so the board is not quiet and must outlast
    // these 120 frames.
    session->matching = 1;  // something is still being destroyed
    Step(120);
    EXPECT_NE(fa->slotFolder.Get(), nullptr);
    session->matching = 0;
    // The quiet time has to start when matching falls to 0. Had the 120 busy frames counted
    // towards it, the board would already be gone here.
    Step(50);
    EXPECT_NE(fa->slotFolder.Get(), nullptr);
    for (int i = 0; i < 120 && loop.IsRunning(); ++i) Step();
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(fa->slotFolder.Get(), nullptr);
}

TEST_F(SessionAssistantTest, QuitStopsTheSessionAndRemovesTheBoard) {
    Draw({"012", "120"});
    session->StartSession(FieldTarget::Score, Limitation::Moves);
    // Taken before Quit, so the check does not depend on what Quit does with the session's own
    // list.
    std::vector<host::TaskRef> tasks = session->sessionTasks;
    session->Quit();
    // The tasks stop and isPlaying falls within the call itself; the board is given up to 60
    // frames to go.
    for (const auto& t : tasks) EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(session->isPlaying);
    Step(60);
    EXPECT_EQ(fa->slotFolder.Get(), nullptr);
}

// A current level, the command given there, and the levels that must be opened; an empty list
// means that none may be.
struct NavigationCase {
    const char* name;
    int current;
    bool next;                  // PlayNextLevel, else RestartLevel
    std::vector<int> opened;    // the levels the directory was asked to open
};

// Levels 1 to 3 exist. Next level opens the one after the current one and nothing after the
// last; restart opens the current one again, after the board has gone.
TEST_F(SessionAssistantTest, NextLevelAndRestartOpenTheirLevelThroughTheDirectory) {
    const NavigationCase cases[] = {
        {"next from 1", 1, true, {2}},   {"next from 2", 2, true, {3}},       {"next from the last", 3, true, {}},
        {"next from an unknown level", 7, true, {}}, {"restart 2", 2, false, {2}}, {"restart the last", 3, false, {3}},
        {"restart an unknown level", 7, false, {}},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so levels opened by an earlier case are not counted again.
        RecordedLevels levels({1, 2, 3});
        Draw({"012", "120"});
        profile->level = c.current;
        session->StartSession(FieldTarget::Score, Limitation::Moves);
        if (c.next) {
            session->PlayNextLevel();
        } else {
            session->RestartLevel();
            // Restart needs a frame before its result is read, while PlayNextLevel must have asked
            // for its level by the time it returns. The board goes even for unknown level 7, where
            // nothing is opened afterwards.
            Step();
            EXPECT_EQ(fa->slotFolder.Get(), nullptr) << "the board goes before the level opens again";
            EXPECT_FALSE(session->isPlaying);
        }
        EXPECT_EQ(levels.opened(), c.opened);
    }
}

TEST_F(SessionAssistantTest, NextLevelWithoutACurrentLevelOpensNothing) {
    // Levels 0 and 1 both exist, so treating the absent profile as level 0 would open level 1 and
    // be noticed.
    RecordedLevels levels({0, 1});
    LevelProfile::main = nullptr;
    session->PlayNextLevel();
    EXPECT_TRUE(levels.opened().empty());
}

TEST_F(SessionAssistantTest, PublishesItsCountersEveryFrame) {
    session->gravity = 3;
    session->eventCount = 11;
    // The panel is filled during the frame, not when a counter changes, and holds the values as
    // text.
    Step();
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "3");
    EXPECT_EQ(DebugPanel::Get("Session", "Event count"), "11");
}

}  // namespace
