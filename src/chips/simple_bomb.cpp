#include "chips/simple_bomb.h"

#include "audio/audio_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "session/session_assistant.h"

void SimpleBomb::Awake() {
    ChipKind::Awake();
    if (Chip* c = chip.Get()) c->chipType = "SimpleBomb";
    birth = SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
    AudioAssistant::Shot("CreateBomb");
}

host::Task SimpleBomb::DestroyChipFunction() {
    Chip* c = chip.Get();
    if (!c) co_return;
    // Made in this very event: it stays on the board, alive and matchable again.
    if (SessionAssistant::main && birth == SessionAssistant::main->eventCount) {
        c->destroing = false;
        co_return;
    }
    SetMatching(true);
    AudioAssistant::Shot("BombCrush");
    if (SlotForChip* holder = c->parentSlot.Get(); holder && holder->slot) {
        sx = holder->slot->x;
        sy = holder->slot->y;
    }
    c->ParentRemove();
    co_await host::WaitForSeconds{0.1f};
    SetMatching(false);
    host::GameObject::Destroy(gameObject());
}
