#include <utility>
#include <vector>

#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "core/utils.h"
#include "host/random.h"
#include "host/clock.h"
#include "host/vector.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"

namespace {

// Seconds of quiet board after a board event before the board is examined.
constexpr float shuffleDelay = 1.0f;
// Each flight of the cells takes about 1 / flySpeed seconds of real time.
constexpr float flySpeed = 3.0f;
// Passes tried before a board is given up as beyond repair: the test is itrn > passLimit.
constexpr int passLimit = 150;

using CellPositions = std::vector<std::pair<host::Ref<Slot>, host::Vector3>>;

// Places every cell part of the way between its own position and the gathering point: flying
// in, `t` = 0 is its own place and 1 the point; flying out, the other way round.
void PlaceCells(const CellPositions& positions, float t, bool outward) {
    const host::Vector3 origin{0, 0, 0};
    for (const auto& [slot, own] : positions) {
        Slot* s = slot.Get();
        if (!s) continue;
        s->sceneObject()->SetPosition(outward ? host::Vector3::Lerp(origin, own, t) : host::Vector3::Lerp(own, origin, t));
    }
}

// Exchanges the chips of h[j] and h[r] with r drawn among the holders before j, its direct
// predecessor excluded. Sugar drops stay where they are; the instant swap itself refuses
// blocked cells.
void ScramblePass() {
    const std::vector<SlotForChip*> h = host::Scene::FindAll<SlotForChip>();
    const int n = static_cast<int>(h.size());
    for (int j = 0; j < n; ++j) {
        const int r = j >= 2 ? host::Random::Range(0, j - 1) : 0;
        Chip* a = h[static_cast<std::size_t>(j)]->GetChip();
        Chip* b = h[static_cast<std::size_t>(r)]->GetChip();
        if (!a || !b || a->chipType == "SugarChip" || b->chipType == "SugarChip") continue;
        if (AnimationAssistant::main) AnimationAssistant::main->SwapTwoItemNow(a, b);
    }
}

}  // namespace

host::Task SessionAssistant::ShuffleRoutine() {
    int shuffleOrder = 0;
    const float delay = shuffleDelay;
    while (true) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        // Once per board event, and never once the target has been decided.
        if (eventCount > shuffleOrder && !targetRoutineIsOver) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
    }
}

host::Task SessionAssistant::Shuffle(bool f) {
    std::vector<Move> moves = FindMoves();
    if (!f && !moves.empty()) co_return;
    if (!isPlaying) co_return;
    // Stops match resolution, hints and chip motion while the cells are gathered.
    isPlaying = false;

    CellPositions positions;
    for (Slot* slot : host::Scene::FindAll<Slot>()) positions.emplace_back(slot, slot->sceneObject()->position());

    float t = 0;
    do {
        t += host::Clock::realFrameTime() * flySpeed;
        PlaceCells(positions, t, false);
        co_await host::NextFrame{};
    } while (t < 1);

    // The ready matches of the latest look at the board (the member `solutions` is another list).
    std::vector<Solution> readyMatches = FindSolutions();
    int itrn = 0;
    while (f || moves.empty() || !readyMatches.empty()) {
        if (itrn > passLimit) {
            // Beyond repair: the lose page hides the gathered board. The level is over, so the
            // session's other tasks stop here, as on a restart: a clock running out behind the
            // lose page must not set off what is left and turn the lost level into a win.
            ShowLosePopup();
            StopAllTasks();
            co_return;
        }
        f = false;
        eventCount += 1;
        eventMoved.Raise();
        ScramblePass();
        co_await host::NextFrame{};
        moves = FindMoves();
        readyMatches = FindSolutions();
        itrn += 1;
        co_await host::NextFrame{};
    }

    t = 0;
    do {
        t += host::Clock::realFrameTime() * flySpeed;
        PlaceCells(positions, t, true);
        co_await host::NextFrame{};
    } while (t < 1);

    isPlaying = true;
}
