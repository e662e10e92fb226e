#include "board/weed.h"
#include "core/utils.h"
#include "session/session_assistant.h"

namespace {

// The swap must have stood this long without a weed being destroyed before the weed grows.
constexpr float afterSwapDelay = 1.0f;
// Then the board must be quiet this long.
constexpr float quietDelay = 0.3f;

}  // namespace

host::Task SessionAssistant::IllnessRoutine() {
    int c = swapEvent;
    Weed::lastSwapWithCrush = swapEvent;
    co_await host::WaitSeconds{1.0f};
    // At most one growth per successful swap, none after a swap that destroyed a weed; ends for
    // good once no weed is left.
    while (!Weed::all.empty()) {
        co_await Utils::WaitFor([this, c] { return c < swapEvent && Weed::lastSwapWithCrush < swapEvent; }, afterSwapDelay);
        co_await Utils::WaitFor([this] { return CanIWait(); }, quietDelay);
        Weed::Grow();
        c = swapEvent;
    }
}
