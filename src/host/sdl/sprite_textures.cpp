#include "host/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/log.h"
#include "host/sprite.h"

namespace host::sdl {

namespace {

constexpr int kMinStep = 6;   // 2^(6/2) = 8 pixels on the long side
constexpr int kMaxStep = 24;  // 2^(24/2) = 4096 pixels

int StepFor(float longSide) {
    if (longSide <= 1) return kMinStep;
    const int step = static_cast<int>(std::ceil(2.0 * std::log2(static_cast<double>(longSide)) - 1e-4));
    return std::clamp(step, kMinStep, kMaxStep);
}

int LongSideOf(int step) { return static_cast<int>(std::lround(std::pow(2.0, step / 2.0))); }

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

void SpriteTextures::Clear() {
    for (auto& [name, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void SpriteTextures::BeginFrame() {
    for (auto& [name, e] : entries_) {
        // Three steps (almost three times) smaller than the texture: shrink at the next use.
        if (e.step >= 0 && e.frameMaxStep >= 0 && e.frameMaxStep + 3 <= e.step) e.shrinkTo = e.frameMaxStep;
        e.frameMaxStep = -1;
    }
}

bool SpriteTextures::Rasterise(Entry& e, int step, std::string_view name) {
    const int longSide = LongSideOf(step);
    const double k = static_cast<double>(longSide) / std::max(e.pixelWidth, e.pixelHeight);
    const int w = std::max(1, static_cast<int>(std::lround(e.pixelWidth * k)));
    const int h = std::max(1, static_cast<int>(std::lround(e.pixelHeight * k)));
    SDL_RWops* rw = SDL_RWFromConstMem(e.svg.data(), static_cast<int>(e.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("art '" + std::string(name) + "' cannot be drawn: " + IMG_GetError());
        return false;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("art '" + std::string(name) + "': no texture: " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = texture;
    e.step = step;
    ++rasterisations_;
    return true;
}

SDL_Texture* SpriteTextures::Get(std::string_view sprite, Vector2 pixels) {
    auto it = entries_.find(sprite);
    if (it == entries_.end()) {
        Entry e;
        const SpriteAsset* asset = Sprite::Find(sprite);
        if (!asset) {
            Log::Warning("no art named '" + std::string(sprite) + "'");
            e.failed = true;
        } else {
            std::ifstream in(asset->file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            e.svg = ss.str();
            e.pixelWidth = std::max(1, asset->pixelWidth);
            e.pixelHeight = std::max(1, asset->pixelHeight);
            if (e.svg.empty()) {
                Log::Error("art '" + std::string(sprite) + "': " + asset->file.string() + " cannot be read");
                e.failed = true;
            }
        }
        it = entries_.emplace(std::string(sprite), std::move(e)).first;
    }
    Entry& e = it->second;
    if (e.failed) return nullptr;
    // The long side the drawing needs, by whichever axis asks for more.
    const float scale = std::max(pixels.x / static_cast<float>(e.pixelWidth), pixels.y / static_cast<float>(e.pixelHeight));
    const int want = StepFor(scale * static_cast<float>(std::max(e.pixelWidth, e.pixelHeight)));
    e.frameMaxStep = std::max(e.frameMaxStep, want);
    int step = e.step;
    if (step < want) step = want;
    else if (e.shrinkTo >= 0 && e.shrinkTo < step) step = std::max(e.shrinkTo, want);
    e.shrinkTo = -1;
    if (step != e.step && !Rasterise(e, step, sprite)) {
        if (!e.texture) e.failed = true;
    }
    return e.texture;
}

}  // namespace host::sdl
