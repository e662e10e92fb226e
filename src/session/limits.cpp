#include <string>

#include "ads/ad_manager.h"
#include "core/utils.h"
#include "session/session_assistant.h"

// The two limit tasks. Each sets `outOfLimit` when the moves or the seconds have run out and
// `limitationRoutineIsOver` when it stops.

namespace {

// Seconds of quiet board before the end of the limit is decided.
constexpr float quietDelay = 1.0f;
// The limit is looked at in steps of this many seconds of game time.
constexpr float tick = 0.1f;
// How often the out-of-moves offer is looked at while it is open.
constexpr float offerPoll = 0.5f;

bool RewardedReady() {
    AdManager* ads = AdManager::i();
    return ads && ads->IsRewardedReady();
}

}  // namespace

host::Task SessionAssistant::MovesLimitation() {
    outOfLimit = false;
    while (movesCount > 0) {
        co_await host::WaitSeconds{tick};
        if (movesCount > 0) continue;
        co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
        if (reachedTheTarget) continue;
        if (RewardedReady()) {
            // Open until a watched video adds moves or the player declines.
            ShowPage("NoMoreMoves");
            wait = true;
            while (wait) co_await host::WaitSeconds{offerPoll};
        } else {
            co_await CollapseAllPowerups();
        }
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    outOfLimit = true;
    limitationRoutineIsOver = true;
}

host::Task SessionAssistant::TimeLimitation() {
    outOfLimit = false;
    // The clock runs on game time in steps of 0.1 s; it stops only when the target task is over.
    while (timeLeft > 0 && !targetRoutineIsOver) {
        timeLeft -= tick;
        co_await host::WaitSeconds{tick};
        if (timeLeft <= 0) {
            co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
            if (!reachedTheTarget) co_await CollapseAllPowerups();
        }
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
    if (timeLeft <= 0) outOfLimit = true;
    limitationRoutineIsOver = true;
}
