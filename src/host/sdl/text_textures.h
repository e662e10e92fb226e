#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>

#include "host/renderer.h"
#include "host/sdl/font_library.h"

namespace host::sdl {

// Rendered text, kept while it is shown: white glyphs (tinted when drawn) and, for outlined
// text, the white outline behind them. Text shown at one size frame after frame is rendered
// at that size and copied pixel for pixel; text whose size is changing is rendered at a few
// rounded steps and drawn scaled, so text that grows smoothly does not render anew every
// frame.
class TextTextures {
public:
    struct Rendered {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;  // of the fill, in pixels at the rounded size
        int outlinePixels = 0;
        float scale = 1;            // from the rounded size to the size asked for; 1 at its own size
        long lastUsed = 0;
        std::uint64_t serial = 0, outlineSerial = 0;  // SpriteImage serials of fill and outline
    };

    TextTextures(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;
    ~TextTextures();

    // The rendered `text`; nullptr for empty text or when it cannot be rendered.
    const Rendered* Get(const TextDraw& text);
    // Size in pixels of `text`, without rendering it.
    Vector2 Measure(const TextDraw& text);
    // Starts a frame: texts unused for a while are let go.
    void BeginFrame();
    // Forgets every rendered text (the renderer lost its textures).
    void Clear();

private:
    using Key = std::tuple<std::string, int, bool, int, int, int>;
    static int RoundedHeight(float pixelHeight);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    // The text at its own size (rounded to a whole pixel): the key and the drawing's scale.
    static Key ExactKey(const TextDraw& text);
    Rendered* Render(const Key& key);

    std::map<Key, Rendered> cache_;
    std::set<Key> askedBefore_, askedNow_;  // exact keys asked last frame, this frame
    long frame_ = 0;
};

}  // namespace host::sdl
