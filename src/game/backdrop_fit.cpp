#include "game/backdrop_fit.h"

#include <algorithm>

#include "host/screen.h"
#include "host/sprite_renderer.h"

void BackdropFit::OnAfterFrame() {
    auto* r = GetBehaviour<host::SpriteRenderer>();
    if (!r) return;
    const host::Vector2 art = r->sprite.size();
    if (art.x <= 0 || art.y <= 0) return;
    // The view of a size-5 camera, a little larger so the edges never show.
    const float viewH = 10.2f;
    const float viewW = viewH * static_cast<float>(host::Screen::width()) / static_cast<float>(host::Screen::height());
    const float k = std::max(viewW / art.x, viewH / art.y);
    r->drawSize = {art.x * k, art.y * k};
}
