#include "game/slot_look.h"

#include "board/slot.h"
#include "host/sprite_renderer.h"

void SlotLook::Start() {
    const Slot* slot = GetComponent<Slot>();
    auto* r = GetComponent<host::SpriteRenderer>();
    if (slot && r && (slot->x + slot->y) % 2 == 1) r->sprite = "slot_alt";
}
