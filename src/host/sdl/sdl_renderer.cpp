#include "host/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), sprites_(renderer), texts_(renderer, *fonts_) {}

void SdlRenderer::BeginFrame(int, int, Color clear) {
    sprites_.BeginFrame();
    texts_.BeginFrame();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                               std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* texture = nullptr;
    if (!sprite.empty()) {
        texture = sprites_.Get(sprite, texturePixels);
        if (!texture) return;
    }
    vertices_.clear();
    vertices_.reserve(vertices.size());
    for (const ScreenVertex& v : vertices) {
        SDL_Vertex s;
        s.position = {v.position.x, v.position.y};
        s.color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
        s.tex_coord = {v.uv.x, v.uv.y};
        vertices_.push_back(s);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::DrawText(const TextDraw& text) {
    const TextTextures::Rendered* r = texts_.Get(text);
    if (!r) return;
    const float w = static_cast<float>(r->width) * r->scale;
    const float h = static_cast<float>(r->height) * r->scale;
    const float x = text.position.x - text.alignment.x * w;
    const float y = text.position.y - text.alignment.y * h;
    if (r->outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(r->outline, nullptr, nullptr, &ow, &oh);
        const float o = static_cast<float>(r->outlinePixels) * r->scale;
        const SDL_FRect dst{x - o, y - o, static_cast<float>(ow) * r->scale, static_cast<float>(oh) * r->scale};
        SDL_SetTextureColorMod(r->outline, Byte(text.outlineColor.r), Byte(text.outlineColor.g), Byte(text.outlineColor.b));
        SDL_SetTextureAlphaMod(r->outline, Byte(text.outlineColor.a));
        SDL_RenderCopyF(renderer_, r->outline, nullptr, &dst);
    }
    const SDL_FRect dst{x, y, w, h};
    SDL_SetTextureColorMod(r->fill, Byte(text.color.r), Byte(text.color.g), Byte(text.color.b));
    SDL_SetTextureAlphaMod(r->fill, Byte(text.color.a));
    SDL_RenderCopyF(renderer_, r->fill, nullptr, &dst);
}

Vector2 SdlRenderer::MeasureText(const TextDraw& text) { return texts_.Measure(text); }

void SdlRenderer::PushClip(const ScreenRect& rect) {
    ScreenRect r = rect;
    if (!clips_.empty()) {
        const ScreenRect& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ScreenRect& c = clips_.back();
    const SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                     std::max(1, static_cast<int>(std::ceil(c.w))), std::max(1, static_cast<int>(std::ceil(c.h)))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::EndFrame() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace host::sdl
