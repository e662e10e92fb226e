#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/field_target.h"
#include "core/limitation.h"
#include "host/object.h"
#include "host/task.h"
#include "host/watched.h"
#include "session/match_analysis.h"
#include "session/move.h"
#include "session/solution.h"

class Chip;
class SlotForChip;

// The controller of one play of one level: its state (moves, time, score, per-colour counts,
// the target's and the limit's outcome), the activity counters through which every actor on the
// board decides whether it may act now, the session's concurrent tasks and the navigation that
// the result pages call. Split by concern over several files: state, start and main loop here;
// match resolution, move search, shuffle, targets and limits in their own files.
class SessionAssistant : public host::Cloneable<SessionAssistant> {
public:
    using Solution = ::Solution;
    using Move = ::Move;

    static inline SessionAssistant* main = nullptr;

    // Every record handed to AddSolution; nothing reads it.
    std::vector<Solution> solutions;
    // Running swap animations and cut-booster removals.
    int animate = 0;
    // Chips in the blocking part of their destruction, plus running bomb-mix effects.
    int matching = 0;
    // Chips moving towards their cell; never below 0, written through SetGravity.
    int gravity = 0;
    // The last movement number handed out.
    int lastMovementId = 0;
    // Moves left.
    host::Watched<int> movesCount = 0;
    // Successful player swaps so far.
    int swapEvent = 0;
    // Colour levels: chips of each colour id 0..5 still to be destroyed.
    std::array<int, 6> countOfEachTargetCount{};
    // Seconds left on a timed level.
    float timeLeft = 0;
    // Board events so far: any change means that something happened on the board. Every write
    // raises eventMoved.
    int eventCount = 0;
    // Raised when `eventCount` or `main` changes: what waits for the next event sleeps on it.
    static inline host::TaskSignal eventMoved;
    host::Watched<int> score = 0;
    // Level colour index 0..5 -> chip colour id shown on the board.
    std::array<int, 6> colorMask{};
    // Sugar drops still to be brought down.
    int targetSugarDropsCount = 0;
    // The board is live.
    bool isPlaying = false;
    // The limit has run out.
    bool outOfLimit = false;
    // The level target is met.
    bool reachedTheTarget = false;
    // Sugar drops that the generators still owe.
    int creatingSugarTask = 0;
    // No player swap yet in this session.
    bool firstChipGeneration = false;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    // The out-of-moves offer page is open.
    bool wait = false;
    // Number of Resets so far. A chip or kind records the epoch in which it raised a counter and
    // gives its share back only within that epoch: a Reset already wiped older shares, and
    // taking them off again (the old board is removed at the end of the frame in which the new
    // one is built) would leave the new board's counters short or below 0 for good.
    int counterEpoch = 0;
    // The seven tasks launched by the last StartSession, in launch order.
    std::vector<host::TaskRef> sessionTasks;

    // Points per unit of Chip::SetScore.
    static inline int scoreC = 10;

    // The `gravity` counter; writing stores the value, or 0 when it is negative.
    int Gravity() const { return gravity; }
    void SetGravity(int value) { gravity = value < 0 ? 0 : value; }

    // Gating predicates: they read the counters only.
    // A player swap may begin: nothing falls and nothing is being destroyed.
    bool CanIAnimate() const { return gravity == 0 && matching == 0; }
    // Matches may be resolved: no swap runs and nothing falls.
    bool CanIMatch() const { return animate == 0 && gravity == 0; }
    // Chips may begin or keep falling: no swap and no destruction, or chips already falling.
    bool CanIGravity() const { return (animate == 0 && matching == 0) || gravity > 0; }
    // The quiet board: all three counters at 0.
    bool CanIWait() const { return animate == 0 && matching == 0 && gravity == 0; }

    // Counts one board event.
    void EventCounter() {
        eventCount += 1;
        eventMoved.Raise();
    }
    // Hands out the next movement number.
    int GetMovementID() { return ++lastMovementId; }
    int GetMovesCount() const { return movesCount; }
    void AddSolution(Solution s) { solutions.push_back(s); }

    // Prepares the state of `main` for a new session (nothing without an instance).
    static void Reset();
    // Stops every task of the controller and launches the seven tasks of a session.
    void StartSession(FieldTarget sessionType, Limitation limitationType);
    // The main loop: waits until the target or the limit task is over, then ends the session.
    host::Task BaseSession();

    // Navigation and continuation, bound to the result and offer pages.
    void AddExtraMoves();
    void AddExtraTime();
    void Continue();
    // Opens the level after the current one through the level directory; nothing on the last.
    void PlayNextLevel();
    // Stops the session, removes the board and opens the current level again.
    void RestartLevel();
    void Quit();
    host::Task RetartLevelRoutine();
    host::Task QuitRoutine();

    // --- Match resolution (match_resolution.cpp) ---
    // The match of every chip holder on the board, in the host's order; changes nothing.
    std::vector<Solution> FindSolutions();
    // Scores and destroys one match and makes its power-up; call it in the frame of the analysis
    // that produced the record. Returns how many chips' destruction it began.
    int MatchSolution(Solution solution);
    // The resolution loop: resolves every standing match best first, else waits for a settled board.
    host::Task FindingSolutionsRoutine();

    // --- Move search and hints (move_search.cpp) ---
    host::Task ShowingHintRoutine();
    // Every swap with an effect on the board now, in search order; leaves the board as it was.
    std::vector<Move> FindMoves();
    // The same search made the long way: each candidate's chips are exchanged in their holders
    // (AnalizSwap), the two cells analysed, and the exchange undone. While chips fall FindMoves
    // answers with it, since whether a moving chip matches depends on its holder and on where it
    // is on its way; on a settled board it reads the two holders as exchanged instead, touching
    // nothing, with the same answer.
    std::vector<Move> FindMovesBySwapping();
    // Exchanges the chips of the move's two cells in their holders without moving them on the
    // screen; a second call restores the board. Nothing when either cell holds no chip.
    void AnalizSwap(Move move);
    // Flashes the chips of one possible move picked at random.
    void ShowHint();

    // --- Shuffle (shuffle.cpp) ---
    host::Task ShuffleRoutine();
    // Gathers the cells, scrambles the chips until the board has a move and no ready match
    // (at least once when `f` is set), and spreads the cells again; loses the level when the
    // pass limit runs out.
    host::Task Shuffle(bool f);

    // --- Targets, limits and level end (targets.cpp) ---
    host::Task ScoreSession();
    host::Task JellySession();
    host::Task BlockSession();
    host::Task ColorSession();
    host::Task SugarDropSession();
    host::Task MovesLimitation();
    host::Task TimeLimitation();
    host::Task IllnessRoutine();
    host::Task BurnLastMovesToPowerups();
    // Detonates every power-up on the board one at a time, the new ones made meanwhile too.
    host::Task CollapseAllPowerups();
    // The chips of every colour bomb, then cross bomb, then area bomb on the board.
    std::vector<Chip*> FindPowerups();
    void ShowWinPopup();
    void ShowLosePopup();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The board as a kept answer was read from it. No write the searches read leaves
    // SlotGravity's board epoch as it was, so an answer holds while its stamp stays the same.
    // An epoch of 0 marks nothing kept.
    struct BoardStamp {
        std::uint64_t epoch = 0;
        const void* board = nullptr;
        const void* field = nullptr;
        static BoardStamp Now();
        bool operator==(const BoardStamp&) const = default;
    };
    // What the last empty answer of FindSolutions was read from: the board and its listed
    // holders. Kept only for an answer found with nothing falling: while chips move, whether one
    // matches depends on where it is on its way.
    struct NoMatchSeen {
        BoardStamp stamp;
        std::vector<const void*> holders;
        std::uint64_t running = 0;  // Scene::RunningGeneration when the holders were last found the same
    };
    NoMatchSeen noMatch_;
    // The resolution loop's look at the board: the holders, the board read into a grid and the
    // matches found, kept from one look to the next for their storage only.
    struct Look {
        std::vector<SlotForChip*> holders;
        // Scene::RunningGeneration when the holders were listed: while it stands, FindAll
        // would list the same.
        std::uint64_t running = ~std::uint64_t{0};
        MatchAnalysis::Grid grid;
        std::vector<Solution> found;
    };
    Look look_;
    // FindSolutions into look_.found.
    const std::vector<Solution>& LookForSolutions();
    // The last answer of FindMoves on a settled board and what it was read from, kept the same
    // way: the shuffle check, the hint and a bot all ask about the same quiet board.
    struct MovesSeen {
        BoardStamp stamp;
        const void* profile = nullptr;
        int width = 0;
        int height = 0;
        std::vector<Move> moves;
    };
    MovesSeen movesSeen_;

    // The swaps FindMoves examines, in search order, with neither solution nor potential yet.
    std::vector<Move> MoveCandidates() const;

    // Shows `page` on the page manager; nothing without one.
    static void ShowPage(std::string_view page);
    // Plays the music `track`; nothing without a sound controller.
    static void PlayMusic(std::string_view track);
};
