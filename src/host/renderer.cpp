#include "host/renderer.h"

#include <cmath>
#include <numbers>

#include "host/headless/null_renderer.h"

namespace host {

namespace {

std::unique_ptr<Renderer>& Installed() {
    static std::unique_ptr<Renderer> r = std::make_unique<NullRenderer>();
    return r;
}

}  // namespace

Renderer& Renderer::Current() { return *Installed(); }

void Renderer::Install(std::unique_ptr<Renderer> renderer) {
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
    auto at = [&](float dx, float dy) { return Vector2{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}; };
    const float hx = r.w * 0.5f, hy = r.h * 0.5f;
    const ScreenVertex v[4] = {{at(-hx, -hy), c, {0, 0}}, {at(hx, -hy), c, {1, 0}},
                               {at(hx, hy), c, {1, 1}}, {at(-hx, hy), c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(sprite, {r.w, r.h}, v, idx);
}

}  // namespace host
