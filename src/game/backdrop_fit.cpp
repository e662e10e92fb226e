#include "game/backdrop_fit.h"

#include <algorithm>

#include "host/screen.h"
#include "host/sprite_renderer.h"

void BackdropFit::OnAfterFrame() {
    auto* r = GetBehaviour<host::SpriteRenderer>();
    if (!r) return;
    const int width = host::Screen::width(), height = host::Screen::height();
    // Worked out again only for other art or another screen.
    if (!kept_ || keptArt_ != r->sprite.name() || keptRegistry_ != host::Sprite::RegistryRevision() ||
        keptWidth_ != width || keptHeight_ != height) {
        kept_ = true;
        keptArt_ = r->sprite.name();
        keptRegistry_ = host::Sprite::RegistryRevision();
        keptWidth_ = width;
        keptHeight_ = height;
        const host::Vector2 art = r->sprite.size();
        keptWrites_ = art.x > 0 && art.y > 0;
        if (keptWrites_) {
            // The view of a size-5 camera, a little larger so the edges never show.
            const float viewH = 10.2f;
            const float viewW = viewH * static_cast<float>(width) / static_cast<float>(height);
            const float k = std::max(viewW / art.x, viewH / art.y);
            keptSize_ = {art.x * k, art.y * k};
        }
    }
    if (keptWrites_) r->drawSize = keptSize_;
}
