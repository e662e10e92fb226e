/*
 * Turns text into white SDL textures and caches them by text, height, weight, outline, wrap width
 * and alignment. Get looks for the text at its exact size first; if that is neither cached nor was
 * asked for in the previous frame, it falls back to a rounded height and a scale for drawing.
 * BeginFrame has to run once a frame, as it moves this frame's requests into the previous set and
 * drops old textures. Measure works from the fonts alone and leaves the cache untouched.
 */
#include "host/sdl/text_textures.h"

#include <algorithm>
#include <cmath>

#include "host/sdl/sprite_textures.h"

namespace host::sdl {

namespace {

// Takes ownership of the surface and frees it whether or not the texture is made. A null surface
// gives null, so a render call can be passed straight in.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

int WrapAlign(int align) {
    return align < 0 ? TTF_WRAPPED_ALIGN_LEFT : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
}

}  // namespace

TextTextures::~TextTextures() { Clear(); }

// Destroys the textures at once, so pointers returned by Get must not be used afterwards.
void TextTextures::Clear() {
    for (auto& [k, r] : cache_) {
        if (r.fill) SDL_DestroyTexture(r.fill);
        if (r.outline) SDL_DestroyTexture(r.outline);
    }
    cache_.clear();
}

// The steps widen with the height: 45.3 becomes 46, 101 becomes 100 and 203 becomes 200. Nothing
// goes below 4.
int TextTextures::RoundedHeight(float h) {
    if (h < 32) return std::max(4, static_cast<int>(std::lround(h)));
    if (h < 64) return static_cast<int>(std::lround(h / 2)) * 2;
    if (h < 160) return static_cast<int>(std::lround(h / 4)) * 4;
    return static_cast<int>(std::lround(h / 8)) * 8;
}

void TextTextures::BeginFrame() {
    ++frame_;
    askedBefore_ = std::move(askedNow_);
    askedNow_.clear();
    // A small cache is left alone, however old its texts are.
    if (cache_.size() < 64) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Colour is not part of the key, because the glyphs are white and tinted when drawn. An outline
// that would be invisible counts as 0, and a visible one is at least a pixel: 0.3 becomes 1. A
// wrap of 0 breaks only at newlines.
TextTextures::Key TextTextures::ExactKey(const TextDraw& text) {
    const int h = std::max(4, static_cast<int>(std::lround(text.pixelHeight)));
    const int outline = text.outline > 0 && text.outlineColor.a > 0
                            ? std::max(1, static_cast<int>(std::lround(text.outline)))
                            : 0;
    const int wrap = text.maxWidth > 0 ? static_cast<int>(std::lround(text.maxWidth)) : 0;
    return {text.text, h, text.bold, outline, wrap, text.align};
}

Vector2 TextTextures::Measure(const TextDraw& text) {
    if (text.text.empty()) return {0, 0};
    // Measured at its own size, as it is drawn once steady.
    const int h = std::max(4, static_cast<int>(std::lround(text.pixelHeight)));
    const float scale = 1;
    // Asked for without an outline, so the size returned does not include one.
    TTF_Font* font = fonts_.Get(h, text.bold, 0);
    if (!font) return {0, 0};
    const float wrap = text.maxWidth > 0 ? text.maxWidth / scale : 0;
    // Measure line by line (with wrapping, through a render: SDL_ttf has no wrapped measure).
    if (wrap > 0) {
        SDL_Color white{255, 255, 255, 255};
        TTF_SetFontWrappedAlign(font, WrapAlign(text.align));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, static_cast<Uint32>(wrap));
        if (!s) return {0, 0};
        const Vector2 size{static_cast<float>(s->w) * scale, static_cast<float>(s->h) * scale};
        SDL_FreeSurface(s);
        return size;
    }
    int widest = 0, lines = 0;
    std::size_t start = 0;
    // The test includes the end of the text, so a trailing newline counts as one more line: "a\n"
    // is two lines high. Without a newline left, `end` is the text's length and the next start
    // ends the loop.
    while (start <= text.text.size()) {
        const std::size_t end = std::min(text.text.find('\n', start), text.text.size());
        const std::string line = text.text.substr(start, end - start);
        int w = 0, hh = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &hh);
        widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    return {static_cast<float>(widest) * scale, static_cast<float>(lines * TTF_FontLineSkip(font)) * scale};
}

TextTextures::Rendered* TextTextures::Render(const Key& key) {
    const auto& [string, h, bold, outline, wrap, align] = key;
    Rendered r;
    const SDL_Color white{255, 255, 255, 255};
    TTF_Font* font = fonts_.Get(h, bold, 0);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    r.fill = Upload(renderer_, TTF_RenderUTF8_Blended_Wrapped(font, string.c_str(), white, static_cast<Uint32>(wrap)));
    // Nothing is cached on failure, so the next request tries again.
    if (!r.fill) return nullptr;
    r.serial = NextTextureSerial();
    SDL_QueryTexture(r.fill, nullptr, nullptr, &r.width, &r.height);
    if (outline > 0) {
        // Without the outline font the text is still kept, just with no outline.
        if (TTF_Font* of = fonts_.Get(h, bold, outline)) {
            TTF_SetFontWrappedAlign(of, WrapAlign(align));
            r.outline = Upload(renderer_, TTF_RenderUTF8_Blended_Wrapped(of, string.c_str(), white,
                                                                       static_cast<Uint32>(wrap)));
            r.outlinePixels = outline;
            r.outlineSerial = NextTextureSerial();
        }
    }
    // Map nodes stay put, so the pointer holds until the entry is dropped.
    return &cache_.emplace(key, r).first->second;
}

const TextTextures::Rendered* TextTextures::Get(const TextDraw& text) {
    if (text.text.empty() || text.pixelHeight < 1) return nullptr;
    const Key exact = ExactKey(text);
    askedNow_.insert(exact);
    auto it = cache_.find(exact);
    // Text of height 37 seen for the first time is drawn from height 38 at scale 0.97; in the next
    // frame, if still at 37, it is rendered at exactly 37.
    if (it != cache_.end() || askedBefore_.contains(exact)) {
        Rendered* r = it != cache_.end() ? &it->second : Render(exact);
        if (!r) return nullptr;
        r->lastUsed = frame_;
        r->scale = 1;
        return r;
    }
    const int h = RoundedHeight(text.pixelHeight);
    const float scale = text.pixelHeight / static_cast<float>(h);
    // Outline and wrap are divided by the scale because drawing multiplies them again. At height
    // 203 the texture is 200 high with scale 1.015, so a width of 406 wraps at 400.
    const int outline = text.outline > 0 && text.outlineColor.a > 0
                            ? std::max(1, static_cast<int>(std::lround(text.outline / scale)))
                            : 0;
    const int wrap = text.maxWidth > 0 ? static_cast<int>(std::lround(text.maxWidth / scale)) : 0;
    const Key key{text.text, h, text.bold, outline, wrap, text.align};
    it = cache_.find(key);
    Rendered* r = it != cache_.end() ? &it->second : Render(key);
    if (!r) return nullptr;
    r->lastUsed = frame_;
    // Height 20.4 rounds to 20 in both keys and is copied unscaled. The scale belongs to the
    // latest request: heights 99 and 101 can share one entry, so it must be read before the next
    // Get.
    r->scale = key == exact ? 1.0f : scale;
    return r;
}

}  // namespace host::sdl
