#pragma once

#include <map>
#include <string>
#include <string_view>

#include <SDL.h>

#include "host/vector.h"

namespace host::sdl {

// Textures of the game's art, rasterised from SVG at the size they are shown: a sprite
// drawn larger than its texture is rasterised again, larger; one drawn much smaller for a
// while is rasterised smaller. Sizes go in steps of the square root of two, so a zoom or a
// resize costs a handful of rasterisations, not one a frame.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    // The texture of `sprite` for a drawing `pixels` large on screen; nullptr when the art
    // is unknown or unreadable (reported once).
    SDL_Texture* Get(std::string_view sprite, Vector2 pixels);
    // Starts a frame: textures far larger than their recent use are marked to shrink.
    void BeginFrame();
    // Forgets every texture (a new renderer, a changed art folder).
    void Clear();
    int rasterisations() const { return rasterisations_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::string svg;     // the file's text, read once
        int pixelWidth = 0, pixelHeight = 0;
        int step = -1;       // size step of the texture, -1: none
        int frameMaxStep = -1;
        int shrinkTo = -1;
        bool failed = false;
    };
    bool Rasterise(Entry& e, int step, std::string_view name);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    int rasterisations_ = 0;
};

}  // namespace host::sdl
