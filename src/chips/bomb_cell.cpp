#include "chips/bomb_cell.h"

#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "session/session_assistant.h"

bool BombCell::BornNow(int birth) { return SessionAssistant::main && SessionAssistant::main->eventCount == birth; }

void BombCell::Of(const Chip* chip, int& x, int& y) {
    SlotForChip* holder = chip ? chip->parentSlot.Get() : nullptr;
    Slot* cell = holder ? holder->slot.Get() : nullptr;
    x = cell ? cell->x : -1;
    y = cell ? cell->y : -1;
}
