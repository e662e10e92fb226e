/*
 * Renames the sprite of odd cells, and needs Slot and SpriteRenderer on its object.
 */
#include "game/slot_look.h"

#include "board/slot.h"
#include "host/sprite_renderer.h"

void SlotLook::OnFirstFrame() {
    const Slot* slot = GetBehaviour<Slot>();
    auto* r = GetBehaviour<host::SpriteRenderer>();
    if (slot && r && (slot->x + slot->y) % 2 == 1) r->sprite = "slot_alt";
}
