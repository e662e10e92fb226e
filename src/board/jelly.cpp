/*
 * Shows a jelly's level as a sprite and takes hits, by direct call or by message; the last hit
 * unhooks it from its slot and destroys it.
 */
#include "board/jelly.h"

#include "board/board_effects.h"
#include "board/slot.h"

void Jelly::OnFirstFrame() {
    sr = GetBehaviour<host::SpriteRenderer>();
    ShowSprite();
}

bool Jelly::ReceiveMessage(std::string_view message) {
    if (message != "JellyCrush") return false;
    JellyCrush();
    return true;
}

void Jelly::ShowSprite() {
    // Level 2 gives index 1; a level without art leaves the old sprite.
    shownSprite = level - 1;
    if (host::SpriteRenderer* r = sr.Get(); r && shownSprite >= 0 && shownSprite < static_cast<int>(sprites.size()))
        r->sprite = sprites[static_cast<std::size_t>(shownSprite)];
}

void Jelly::JellyCrush() {
    // A jelly already on its way out takes no further hits in what is left of the frame.
    if (sceneObject()->IsDestroyPending()) return;
    BoardEffects::Effect("JellyCrush", sceneObject()->position());
    if (level <= 1) {
        level = 0;
        // Unhooked at once, since Destroy is deferred; the comparison spares another jelly the
        // slot may hold by now.
        if (host::SceneObject* parent = sceneObject()->parent())
            if (Slot* s = parent->GetBehaviour<Slot>())
                if (s->GetJelly() == this) s->SetJelly(nullptr);
        host::SceneObject::Destroy(sceneObject());
        return;
    }
    level -= 1;
    ShowSprite();
}
