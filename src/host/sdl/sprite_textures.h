#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>

#include "host/vector.h"

namespace host::sdl {

// A texture of the game's art and what it is: its size in pixels and a serial number that no
// other texture ever gets, so a frame can tell "the same picture" from "a new one at the same
// address".
struct SpriteImage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t serial = 0;
    // The part of the texture (in its pixels) where every pixel is fully opaque: a backdrop
    // whose edge pixels are soft is opaque inside them. Empty when there is none.
    SDL_Rect opaque{0, 0, 0, 0};
};

// Textures of the game's art, rasterised from SVG. A sprite shown at one size frame after
// frame gets a texture of exactly that size, drawn as a plain copy; a sprite whose size is
// changing (a zoom, a chip that shrinks away) is drawn scaled from a texture of the next
// size step (steps of the square root of two), so the change costs a handful of
// rasterisations, not one a frame; while the size changes from frame to frame, a texture at
// least a third as large as needed (or as a third of the screen) serves, scaled up, so a
// zoom rasterises nothing. Textures unused for a while are let go. A texture handed out
// stays valid until the next BeginFrame.
//
// In the window the exact sizes are rasterised on a thread of their own: a sprite is drawn
// scaled for the frame or two its texture takes, and a large piece of art (the backdrop) never
// holds a frame up. Off screen (pictures, tests, benchmarks) every texture is made at once,
// so a frame is the same from one run to the next.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    // A texture of `sprite` at least `pixels` large (or the largest step); no texture when the
    // art is unknown or unreadable (reported once).
    SpriteImage Get(std::string_view sprite, Vector2 pixels);
    // A texture of `sprite` exactly `width` x `height` when one is kept, or when the sprite was
    // shown at that size in the previous frame too; otherwise the step texture of Get.
    SpriteImage GetExact(std::string_view sprite, int width, int height);
    // Rasterises `sprite` at exactly `width` x `height` now, so its first frame at that size
    // finds it ready. False when the art cannot be drawn.
    bool Prepare(std::string_view sprite, int width, int height);
    // Starts a frame: frees the textures given up during the last one, shrinks step textures
    // far larger than their recent use, lets go of exact sizes unused for a few seconds.
    void BeginFrame();
    // The screen's size in pixels (for the largest texture worth making while a size moves).
    void SetScreenSize(int width, int height) { screenLongSide_ = std::max(width, height); }
    // Forgets every texture (a new renderer, a changed art folder).
    void Clear();
    int rasterisations() const { return rasterisations_; }
    // Rasterises exact sizes on the worker thread (true) or at once (false, the default).
    void SetAsync(bool async);
    // Whether the thread still has sizes to rasterise.
    bool Rasterising() const { return !pending_.empty(); }

private:
    struct Kept {
        SpriteImage image;
        long lastUsed = 0;
    };
    struct Entry {
        std::shared_ptr<const std::string> svg;  // the file's text, read once
        int pixelWidth = 0, pixelHeight = 0;
        bool failed = false;
        SpriteImage stepImage;
        int step = -1;       // size step of stepImage, -1: none
        int frameMaxStep = -1;
        int shrinkTo = -1;
        long stepLastUsed = 0;
        std::map<std::pair<int, int>, Kept> exact;
        std::set<std::pair<int, int>> askedBefore, askedNow;  // exact sizes asked last frame, this frame
        float longestBefore = 0, longestNow = 0;  // the long side asked last frame, this frame
    };
    // The largest texture the entry has, or none.
    static SpriteImage Largest(const Entry& e);
    // Marks `image` of `e` as drawn this frame.
    void Touch(Entry& e, const SpriteImage& image) const;
    // Work for the rasterising thread, and what it hands back.
    struct Job {
        std::string name;
        std::shared_ptr<const std::string> svg;
        int width = 0, height = 0;
        long generation = 0;
    };
    struct Done {
        Job job;
        SDL_Surface* surface = nullptr;
        SDL_Rect opaque{0, 0, 0, 0};
    };
    void Work();
    void StopWorker();
    // Makes textures of what the thread has finished.
    void CollectFinished();

    Entry* Find(std::string_view sprite);
    SpriteImage Rasterise(const Entry& e, int width, int height, std::string_view name);
    bool RasteriseStep(Entry& e, int step, std::string_view name);
    void Retire(SpriteImage& image);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool async_ = false;
    std::thread worker_;
    std::mutex mutex_;  // guards jobs_, done_ and stop_
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool stop_ = false;
    std::set<std::tuple<std::string, int, int>, std::less<>> pending_;
    long generation_ = 0;  // a Clear forgets what the thread still works on
    std::vector<SDL_Texture*> retired_;
    long frame_ = 0;
    int exactThisFrame_ = 0;
    int screenLongSide_ = 0;
    int rasterisations_ = 0;
};

// A serial number for a new texture: never the same twice in a run.
std::uint64_t NextTextureSerial();

}  // namespace host::sdl
