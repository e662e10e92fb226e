#include <cstddef>

#include "board/block.h"
#include "board/jelly.h"
#include "core/level_profile.h"
#include "core/utils.h"
#include "host/object.h"
#include "session/session_assistant.h"

// The five target tasks. Each clears `reachedTheTarget` when it begins, looks at its target only
// after the board has been quiet for a second, and sets `targetRoutineIsOver` when it stops
// watching. All but the sugar task also stop once the limit has run out.

namespace {

// Seconds of quiet board before a target is looked at.
constexpr float quietDelay = 1.0f;

bool AnyJelly() { return host::Scene::FindFirst<Jelly>() != nullptr; }
// Multi-hit blocks only: branches and weed are no target.
bool AnyBlock() { return host::Scene::FindFirst<Block>() != nullptr; }

// Whether the share of the limit left has fallen to 0.6 * owed / n + 0.4 or below, with `owed`
// of the level's n sugar drops not ordered yet. Compared as products, so that a share landing
// exactly on a threshold (24 of 30 moves for the second of three) counts without rounding.
bool SugarDue(int movesCount, float timeLeft, int owed, int n) {
    const LevelProfile* p = LevelProfile::main.get();
    if (!p || n <= 0) return true;
    const double threshold = 3.0 * owed + 2.0 * n;  // 5 n times the threshold share
    if (p->limitation == Limitation::Time)
        return p->duraction <= 0 || 5.0 * n * static_cast<double>(timeLeft) <= threshold * p->duraction;
    return p->moveCount <= 0 || 5.0 * n * movesCount <= threshold * p->moveCount;
}

}  // namespace

host::Task SessionAssistant::ScoreSession() {
    reachedTheTarget = false;
    const int firstStar = LevelProfile::main ? LevelProfile::main->firstStarScore.get() : 0;
    const int thirdStar = LevelProfile::main ? LevelProfile::main->thirdStarScore.get() : 0;
    // Play goes on past the first star, up to the third or the end of the limit; the first star
    // is what makes it a win.
    while (!outOfLimit && score < thirdStar) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
        if (score >= firstStar) reachedTheTarget = true;
    }
    targetRoutineIsOver = true;
}

host::Task SessionAssistant::JellySession() {
    reachedTheTarget = false;
    while (!outOfLimit && AnyJelly()) co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    if (!AnyJelly()) reachedTheTarget = true;
    targetRoutineIsOver = true;
}

host::Task SessionAssistant::BlockSession() {
    reachedTheTarget = false;
    while (!outOfLimit && AnyBlock()) co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    if (!AnyBlock()) reachedTheTarget = true;
    targetRoutineIsOver = true;
}

host::Task SessionAssistant::ColorSession() {
    reachedTheTarget = false;
    // The profile counts by level colour; the board shows level colour i as colorMask[i].
    if (LevelProfile::main)
        for (std::size_t i = 0; i < LevelProfile::main->countOfEachTargetCount.size(); ++i) {
            const int id = colorMask[i];
            if (id >= 0 && id < static_cast<int>(countOfEachTargetCount.size()))
                countOfEachTargetCount[static_cast<std::size_t>(id)] = LevelProfile::main->countOfEachTargetCount[i];
        }
    bool noMoreColorTargets = false;
    while (!outOfLimit && !noMoreColorTargets) {
        noMoreColorTargets = true;
        for (int left : countOfEachTargetCount)
            if (left >= 1) noMoreColorTargets = false;
        if (noMoreColorTargets) reachedTheTarget = true;
        co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    }
    targetRoutineIsOver = true;
}

host::Task SessionAssistant::SugarDropSession() {
    reachedTheTarget = false;
    const int n = LevelProfile::main ? LevelProfile::main->targetSugarDropsCount : 0;
    targetSugarDropsCount = n;
    int sugarTaskCount = n;
    // Sugar drops are ordered one by one as the limit is used up: the k-th of n once the share
    // of the limit left is 0.4 + 0.6 * (n - k + 1) / n or less, at most one per quiet check.
    while (sugarTaskCount > 0) {
        if (SugarDue(movesCount, timeLeft, sugarTaskCount, n)) {
            sugarTaskCount -= 1;
            creatingSugarTask += 1;
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    }
    // A collected drop lowers the count; when the limit runs out first, the limit ends the level.
    while (targetSugarDropsCount > 0) co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    reachedTheTarget = true;
    targetRoutineIsOver = true;
}
