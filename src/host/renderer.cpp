/*
 * Holds the installed back end and builds the drawing helpers on top of it. Each helper lays out
 * vertices and indices on the stack and passes them to the virtual DrawGeometry, so a back end
 * only has to know triangles. Until something is installed, calls go to a null renderer, and
 * Current has an object to return.
 */
#include "host/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/headless/null_renderer.h"
#include "host/sprite.h"

namespace host {

namespace {

std::unique_ptr<Renderer>& Installed() {
    // Built on first use, so Current works even when called while other statics are being
    // initialised.
    static std::unique_ptr<Renderer> r = std::make_unique<NullRenderer>();
    return r;
}

}  // namespace

Renderer& Renderer::Current() { return *Installed(); }

void Renderer::Install(std::unique_ptr<Renderer> renderer) {
    // The assignment destroys the previous back end, so a reference taken from Current earlier
    // must not be used afterwards.
    Installed() = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Renderer::FillRect(const ScreenRect& r, const Color& c) {
    const ScreenVertex v[4] = {{{r.x, r.y}, c, {0, 0}}, {{r.x + r.w, r.y}, c, {1, 0}},
                               {{r.x + r.w, r.y + r.h}, c, {1, 1}}, {{r.x, r.y + r.h}, c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry({}, {r.w, r.h}, v, idx);
}

void Renderer::DrawSprite(std::string_view sprite, const ScreenRect& r, const Color& c, float degrees) {
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    // With y growing downwards this turns clockwise: at 90 degrees the offset (10, 0) becomes (0,
    // 10), from right of the centre to below it.
    auto at = [&](float dx, float dy) { return Vector2{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}; };
    const float hx = r.w * 0.5f, hy = r.h * 0.5f;
    const ScreenVertex v[4] = {{at(-hx, -hy), c, {0, 0}}, {at(hx, -hy), c, {1, 0}},
                               {at(hx, hy), c, {1, 1}}, {at(-hx, hy), c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(sprite, {r.w, r.h}, v, idx);
}

void Renderer::DrawSpriteSliced(std::string_view sprite, const ScreenRect& r, float border, const Color& c) {
    const SpriteAsset* a = Sprite::Find(sprite);
    if (!a || a->nineSlice <= 0 || a->pixelWidth <= 0 || a->pixelHeight <= 0) {
        DrawSprite(sprite, r, c);
        return;
    }
    // Opposite corners may not overlap: a border of 20 in a rectangle 30 wide and 100 high shrinks
    // to 15, leaving the middle column with no width.
    const float b = std::min({border, r.w * 0.5f, r.h * 0.5f});
    const float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    // The border as a fraction of the art: 16 of 64 pixels gives 0.25, so the columns split at 0,
    // 0.25, 0.75 and 1.
    const float bu = a->nineSlice / static_cast<float>(a->pixelWidth);
    const float bv = a->nineSlice / static_cast<float>(a->pixelHeight);
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {0, bv, 1 - bv, 1};
    ScreenVertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = {{xs[i], ys[j]}, c, {us[i], vs[j]}};
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int q = j * 4 + i;
            // Rows hold four vertices, so q + 4 lies directly below q. The middle cell has q = 5
            // and the triangles 5, 6, 10 and 5, 10, 9.
            const int quad[6] = {q, q + 1, q + 5, q, q + 5, q + 4};
            for (int k : quad) idx[n++] = k;
        }
    // The corners show the art at `border` pixels for its nine-slice border.
    const float scale = border / a->nineSlice;
    // For a border of 24 over a nine-slice of 16 the scale is 1.5, so art 64 pixels wide is asked
    // for at 96, whatever the width of the rectangle.
    DrawGeometry(sprite, {static_cast<float>(a->pixelWidth) * scale, static_cast<float>(a->pixelHeight) * scale}, v, idx);
}

}  // namespace host
