/*
 * Picks one sprite once and then destroys the component; with an empty list the renderer keeps the
 * sprite it had.
 */
#include "ui/random_sprite.h"

#include "host/random.h"
#include "host/sprite_renderer.h"

void RandomSprite::OnFirstFrame() {
    if (!sprites.empty()) {
        // The upper bound has to be exclusive here, since an index equal to the size would lie
        // past the end.
        const int i = host::Random::Range(0, static_cast<int>(sprites.size()));
        if (auto* r = GetBehaviour<host::SpriteRenderer>()) r->sprite = sprites[static_cast<std::size_t>(i)];
    }
    host::Behaviour::Destroy(this);
}
