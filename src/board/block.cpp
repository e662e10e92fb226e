/*
 * Runs a block's life on its cell: Initialize closes the cell to gravity, a hit that counts lowers
 * level and changes the art, and the one that reaches zero hands over to Remove.
 */
#include "board/block.h"

#include "board/board_effects.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "host/animation.h"

void Block::Initialize() {
    if (Slot* s = slot.Get()) {
        s->gravity = false;
        SlotGravity::BoardChanged();
    }
    sr = GetBehaviour<host::SpriteRenderer>();
    eventCountBorn = CurrentEvent();
    ShowSprite();
}

void Block::ShowSprite() {
    shownSprite = level - 1;
    if (host::SpriteRenderer* r = sr.Get(); r && shownSprite >= 0 && shownSprite < static_cast<int>(sprites.size()))
        r->sprite = sprites[static_cast<std::size_t>(shownSprite)];
}

void Block::PlayCrushClip() {
    if (host::Animation* a = GetBehaviour<host::Animation>()) a->Play("BlockCrush");
}

void Block::BlockCrush() {
    if (sceneObject()->IsDestroyPending()) return;
    const int event = CurrentEvent();
    // Initialize sets this stamp too, so the event that made the block cannot also hit it, and
    // several matches in one event cost one level.
    if (eventCountBorn == event) return;
    eventCountBorn = event;
    BoardEffects::Effect("BlockCrush", sceneObject()->position());
    level -= 1;
    if (Slot* s = slot.Get()) FieldAssistant::SetBlockCode(s->x, s->y, level);
    BoardEffects::Sound("block crash", 1.0f);
    if (level <= 0) {
        Remove(0);
        return;
    }
    PlayCrushClip();
    ShowSprite();
}
