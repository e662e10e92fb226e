#include <vector>

#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "core/utils.h"
#include "debug/debug_panel.h"
#include "host/random.h"
#include "session/session_assistant.h"

namespace {

// Seconds the board must stay quiet before a hint shows.
constexpr float hintDelay = 5.0f;

// Starts the flash of the chip in cell (x, y), if the cell holds one.
void FlashCell(int x, int y, int eventCount) {
    SlotForChip* holder = host::FindBehaviour<SlotForChip>(Slot::ObjectName(x, y));
    if (Chip* chip = holder ? holder->GetChip() : nullptr) chip->Flashing(eventCount);
}

}  // namespace

void SessionAssistant::ShowHint() {
    if (!isPlaying) return;
    const std::vector<Move> moves = FindMoves();
    DebugPanel::Log("Session", "Moves count", static_cast<int>(moves.size()));
    if (moves.empty()) return;

    const Move& move = moves[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(moves.size())))];
    // A swap of two special chips makes a mix, not a line: there is nothing to point at.
    if (!move.solution) return;
    const Solution& s = *move.solution;
    const int e = eventCount;

    // The centre is left out: it holds the chip that would move away. What flashes is the line
    // already lying there plus the chip that would move in.
    if (s.h)
        for (int i = s.x - s.negH; i <= s.x + s.posH; ++i)
            if (i != s.x) FlashCell(i, s.y, e);
    if (s.v)
        for (int j = s.y - s.negV; j <= s.y + s.posV; ++j)
            if (j != s.y) FlashCell(s.x, j, e);
    if (move.fromX != s.x || move.fromY != s.y) FlashCell(move.fromX, move.fromY, e);
    if (move.toX != s.x || move.toY != s.y) FlashCell(move.toX, move.toY, e);
}

host::Task SessionAssistant::ShowingHintRoutine() {
    int hintOrder = 0;
    const float delay = hintDelay;
    while (true) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        // At most one hint per board event: a shown hint waits for something to happen.
        if (eventCount > hintOrder) {
            hintOrder = eventCount;
            ShowHint();
        }
    }
}
