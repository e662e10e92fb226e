/*
 * Stamps a new bomb with the session's event count and later compares that stamp, so a bomb hit in
 * the event that made it stays on the board. Also finds a chip's cell and clears single cells for
 * blasts.
 */
#include "chips/bomb_cell.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "session/session_assistant.h"

int BombCell::Born(Chip* chip, const char* kindName, const char* sound) {
    if (chip) {
        chip->chipType = kindName;
        SlotGravity::MatchesChanged();
    }
    const int birth = SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
    AudioAssistant::Shot(sound);
    return birth;
}

// Without a session this is false, even for a bomb whose birth was stored as 0.
bool BombCell::BornNow(int birth) { return SessionAssistant::main && SessionAssistant::main->eventCount == birth; }

bool BombCell::StaysOnBoard(Chip* chip, int birth) {
    if (!BornNow(birth)) return false;
    chip->destroing = false;
    SlotGravity::MatchesChanged();  // it matches again
    return true;
}

void BombCell::Of(const Chip* chip, int& x, int& y) {
    SlotForChip* holder = chip ? chip->parentSlot.Get() : nullptr;
    Slot* cell = holder ? holder->slot.Get() : nullptr;
    x = cell ? cell->x : -1;
    y = cell ? cell->y : -1;
}

void BombCell::Crush(int x, int y) {
    FieldAssistant* fa = FieldAssistant::main;
    if (!fa) return;
    Slot* cell = fa->GetSlot(x, y);
    fa->BlockCrush(x, y, false);
    fa->JellyCrush(x, y);
    // The chip is looked up only after the blocker and jelly hits, so it is whatever the cell
    // holds by then.
    if (Chip* c = cell ? cell->GetChip() : nullptr) {
        c->SetScore(0.5f);
        c->DestroyChip();
    }
}
