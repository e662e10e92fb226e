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
    if (texture && DrawAsRectangles(texture, vertices, indices)) return;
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

bool SdlRenderer::DrawAsRectangles(SDL_Texture* texture, std::span<const ScreenVertex> v, std::span<const int> idx) {
    // Art that is neither turned nor sheared (most of the board, nine-slice frames) goes
    // through plain copies: exact pixel edges, no seams where the pieces of a frame meet.
    if (idx.size() % 6 != 0) return false;
    struct Piece {
        SDL_Rect src;
        SDL_Rect dst;
        SDL_RendererFlip flip;
        Color color;
    };
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    std::vector<Piece> pieces;
    pieces.reserve(idx.size() / 6);
    for (std::size_t q = 0; q < idx.size(); q += 6) {
        const int a = idx[q], b = idx[q + 1], c = idx[q + 2];
        if (idx[q + 3] != a || idx[q + 4] != c) return false;
        const int d = idx[q + 5];
        const ScreenVertex& A = v[static_cast<std::size_t>(a)];
        const ScreenVertex& B = v[static_cast<std::size_t>(b)];
        const ScreenVertex& C = v[static_cast<std::size_t>(c)];
        const ScreenVertex& D = v[static_cast<std::size_t>(d)];
        auto same = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
        if (!same(A.position.y, B.position.y) || !same(B.position.x, C.position.x) ||
            !same(C.position.y, D.position.y) || !same(D.position.x, A.position.x))
            return false;
        if (!same(A.uv.y, B.uv.y) || !same(B.uv.x, C.uv.x) || !same(C.uv.y, D.uv.y) || !same(D.uv.x, A.uv.x))
            return false;
        if (!(A.color == B.color) || !(A.color == C.color) || !(A.color == D.color)) return false;
        const float x0 = std::min(A.position.x, C.position.x), x1 = std::max(A.position.x, C.position.x);
        const float y0 = std::min(A.position.y, C.position.y), y1 = std::max(A.position.y, C.position.y);
        // Which texture corner sits at the left/top of the screen rectangle.
        const bool leftIsA = A.position.x <= C.position.x;
        const bool topIsA = A.position.y <= C.position.y;
        const float uLeft = leftIsA ? A.uv.x : C.uv.x, uRight = leftIsA ? C.uv.x : A.uv.x;
        const float vTop = topIsA ? A.uv.y : C.uv.y, vBottom = topIsA ? C.uv.y : A.uv.y;
        int flip = SDL_FLIP_NONE;
        if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
        if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
        const float u0 = std::min(uLeft, uRight), u1 = std::max(uLeft, uRight);
        const float v0 = std::min(vTop, vBottom), v1 = std::max(vTop, vBottom);
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x;
        src.h = static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y;
        if (src.w <= 0 || src.h <= 0 || x1 - x0 <= 0 || y1 - y0 <= 0) continue;
        // Whole pixels, rounded at both edges, so pieces that meet share their edge exactly.
        const int px0 = static_cast<int>(std::lround(x0)), px1 = static_cast<int>(std::lround(x1));
        const int py0 = static_cast<int>(std::lround(y0)), py1 = static_cast<int>(std::lround(y1));
        if (px1 <= px0 || py1 <= py0) continue;
        pieces.push_back({src, {px0, py0, px1 - px0, py1 - py0}, static_cast<SDL_RendererFlip>(flip), A.color});
    }
    for (const Piece& p : pieces) {
        SDL_SetTextureColorMod(texture, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b));
        SDL_SetTextureAlphaMod(texture, Byte(p.color.a));
        SDL_RenderCopyEx(renderer_, texture, &p.src, &p.dst, 0, nullptr, p.flip);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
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
