/*
 * Turns SVG art into SDL textures and keeps them per sprite: one step texture that is drawn
 * scaled, and textures of exact sizes. BeginFrame opens a frame; Get and GetExact then look the
 * sprite up, reading its file on first use, and pick, make or queue a texture. With the worker on,
 * GetExact queues a job, the worker turns it into a surface, and a later BeginFrame makes the
 * texture, so the renderer is used only on the calling thread. Replaced textures wait for the next
 * BeginFrame or Clear, because the current frame may still draw them.
 */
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
constexpr int kMaxSide = 4096;
// Exact sizes rasterised in one frame beyond those prepared: a size that becomes steady for
// many sprites at once spreads its cost over a few frames, drawn scaled meanwhile.
constexpr int kExactPerFrame = 4;
// Frames a texture is kept unused (about five seconds at 60 frames a second).
constexpr long kKeepFrames = 300;

// The smallest step whose long side covers `longSide`. 100 gives 2 * log2(100) = 13.29, so step
// 14, which is 128 pixels. The small subtraction keeps an exact power such as 64 at step 12 when
// the logarithm comes out a hair too high.
int StepFor(float longSide) {
    if (longSide <= 1) return kMinStep;
    const int step = static_cast<int>(std::ceil(2.0 * std::log2(static_cast<double>(longSide)) - 1e-4));
    return std::clamp(step, kMinStep, kMaxStep);
}

// Odd steps fall between powers of two: step 13 is 2^6.5 = 90.5, rounded to 91.
int LongSideOf(int step) { return static_cast<int>(std::lround(std::pow(2.0, step / 2.0))); }

// The part of `surface` where every pixel is fully opaque: the whole of it but for up to two
// soft rows or columns at each edge, or nothing.
SDL_Rect OpaquePart(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    // The scan below reads each pixel as one Uint32, so other pixel sizes count as having no
    // opaque part.
    if (f->BytesPerPixel != 4) return {};
    if (f->Amask == 0) return {0, 0, surface->w, surface->h};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
    auto solid = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Rows are found by pitch, since a surface may pad its rows beyond width times four
            // bytes.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = x0; x < x1; ++x)
                if ((row[x] & f->Amask) != f->Amask) return false;
        }
        return true;
    };
    // Rows are trimmed first and tested over the full width, so soft side columns make them fail
    // too. A 100 x 50 picture with a one-pixel soft border loses two rows at the top and bottom,
    // then one column at each side, giving {1, 2, 98, 46}.
    constexpr int kSoftEdge = 2;
    int x0 = 0, y0 = 0, x1 = surface->w, y1 = surface->h;
    while (y0 < kSoftEdge && y0 < y1 && !solid(x0, y0, x1, y0 + 1)) ++y0;
    while (y1 > surface->h - kSoftEdge && y1 > y0 && !solid(x0, y1 - 1, x1, y1)) --y1;
    while (x0 < kSoftEdge && x0 < x1 && !solid(x0, y0, x0 + 1, y1)) ++x0;
    while (x1 > surface->w - kSoftEdge && x1 > x0 && !solid(x1 - 1, y0, x1, y1)) --x1;
    // The trimming looked only at the edges; one translucent pixel inside makes the whole answer
    // empty.
    const bool ok = x1 > x0 && y1 > y0 && solid(x0, y0, x1, y1);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return ok ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
}

}  // namespace

// Starts at 1, so the 0 of an empty SpriteImage never matches a real texture. The counter has no
// lock; the worker thread does not call this.
std::uint64_t NextTextureSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

SpriteTextures::~SpriteTextures() {
    // The thread uses this object's queues and must be joined before they go; a std::thread
    // destroyed while joinable ends the program.
    StopWorker();
    Clear();
}

void SpriteTextures::SetAsync(bool async) {
    if (async == async_) return;
    if (!async) StopWorker();
    async_ = async;
    if (async) {
        // StopWorker leaves this true, and a new thread would return at once. No thread is running
        // here, so no lock is needed.
        stop_ = false;
        worker_ = std::thread([this] { Work(); });
    }
}

void SpriteTextures::StopWorker() {
    if (!worker_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // After the join nobody else touches the queues, so they are emptied without the lock.
    // Finished surfaces never became textures and have to be freed here.
    for (Done& d : done_) SDL_FreeSurface(d.surface);
    done_.clear();
    jobs_.clear();
    pending_.clear();
    async_ = false;
}

void SpriteTextures::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Stopping wins over waiting jobs: those still queued are dropped, while a job already
            // under way finishes first.
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Rasterising runs without the lock, so the drawing thread can go on queuing. The job
        // shares ownership of the SVG text, which therefore outlives a Clear that erases the
        // entry.
        SDL_RWops* rw = SDL_RWFromConstMem(job.svg->data(), static_cast<int>(job.svg->size()));
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : nullptr;
        if (rw) SDL_RWclose(rw);
        const SDL_Rect opaque = surface ? OpaquePart(surface) : SDL_Rect{};
        const std::lock_guard lock(mutex_);
        // A failed job is handed back too, with a null surface, so that CollectFinished can take
        // it off the pending list.
        done_.push_back({std::move(job), surface, opaque});
    }
}

void SpriteTextures::CollectFinished() {
    std::vector<Done> done;
    {
        const std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; the textures are made after it is released.
        done.swap(done_);
    }
    for (Done& d : done) {
        pending_.erase({d.job.name, d.job.width, d.job.height});
        auto it = entries_.find(d.job.name);
        SDL_Texture* texture = nullptr;
        // A result from before a Clear carries an older generation and is dropped, even if the
        // sprite has been loaded again since.
        if (d.surface && d.job.generation == generation_ && it != entries_.end()) {
            texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
                SpriteImage image{texture, 0, 0, NextTextureSerial(), d.opaque};
                SDL_QueryTexture(texture, nullptr, nullptr, &image.width, &image.height);
                ++rasterisations_;
                auto& exact = it->second.exact;
                // Prepare may have made the same size while the job was running; its texture is
                // given up in favour of this one.
                if (auto old = exact.find({d.job.width, d.job.height}); old != exact.end()) Retire(old->second.image);
                exact[{d.job.width, d.job.height}] = Kept{image, frame_};
            }
        }
        if (d.surface) SDL_FreeSurface(d.surface);
    }
}

// Puts off the destruction, since the texture may have been handed out this frame, and empties the
// caller's slot so that it reads as having no texture.
void SpriteTextures::Retire(SpriteImage& image) {
    if (image.texture) retired_.push_back(image.texture);
    image = {};
}

// Unlike Retire alone, this destroys at once, so no SpriteImage handed out earlier may be drawn
// afterwards. It also forgets failed art, which is looked up again at the next request.
void SpriteTextures::Clear() {
    for (auto& [name, e] : entries_) {
        Retire(e.stepImage);
        for (auto& [size, kept] : e.exact) Retire(kept.image);
    }
    entries_.clear();
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    pending_.clear();
    ++generation_;
}

void SpriteTextures::BeginFrame() {
    // Comes before CollectFinished, so that textures retired there last until the next frame.
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    if (async_) CollectFinished();
    ++frame_;
    exactThisFrame_ = 0;
    // For example, a step 14 texture (128 pixels) whose largest use last frame was step 11 (45
    // pixels) is marked to shrink. Get does the work, so a sprite that is no longer drawn costs
    // nothing.
    for (auto& [name, e] : entries_) {
        // Three steps (almost three times) smaller than the texture: shrink at the next use.
        if (e.step >= 0 && e.frameMaxStep >= 0 && e.frameMaxStep + 3 <= e.step) e.shrinkTo = e.frameMaxStep;
        e.frameMaxStep = -1;
        e.askedBefore = std::move(e.askedNow);
        e.askedNow.clear();
        e.longestBefore = e.longestNow;
        e.longestNow = 0;
        // The most recent use among all the entry's textures. Only a texture used strictly earlier
        // than this can be let go below, so at least one picture remains.
        long latest = e.stepImage.texture ? e.stepLastUsed : -1;
        for (const auto& [size, kept] : e.exact) latest = std::max(latest, kept.lastUsed);
        // What has not been drawn for a while goes, unless it is the sprite's last picture.
        for (auto it = e.exact.begin(); it != e.exact.end();) {
            // A texture last used in frame 100 goes in frame 401, provided the sprite was drawn
            // from another one later.
            if (frame_ - it->second.lastUsed > kKeepFrames && it->second.lastUsed < latest) {
                Retire(it->second.image);
                it = e.exact.erase(it);
            } else {
                ++it;
            }
        }
        if (e.stepImage.texture && frame_ - e.stepLastUsed > kKeepFrames && e.stepLastUsed < latest) {
            Retire(e.stepImage);
            e.step = -1;
        }
    }
}

SpriteImage SpriteTextures::Rasterise(const Entry& e, int width, int height, std::string_view name) {
    SDL_RWops* rw = SDL_RWFromConstMem(e.svg->data(), static_cast<int>(e.svg->size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("art '" + std::string(name) + "' cannot be drawn: " + IMG_GetError());
        return {};
    }
    const SDL_Rect opaque = OpaquePart(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("art '" + std::string(name) + "': no texture: " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SpriteImage image{texture, 0, 0, NextTextureSerial(), opaque};
    // The size is read back from the texture, so it is the true one even if it differs from the
    // size asked for.
    SDL_QueryTexture(texture, nullptr, nullptr, &image.width, &image.height);
    ++rasterisations_;
    return image;
}

bool SpriteTextures::RasteriseStep(Entry& e, int step, std::string_view name) {
    const int longSide = LongSideOf(step);
    // Keeps the art's proportions: 300 x 200 at step 14 gives 128 x 85. Very thin art is held to
    // at least one pixel.
    const double k = static_cast<double>(longSide) / std::max(e.pixelWidth, e.pixelHeight);
    const int w = std::max(1, static_cast<int>(std::lround(e.pixelWidth * k)));
    const int h = std::max(1, static_cast<int>(std::lround(e.pixelHeight * k)));
    SpriteImage image = Rasterise(e, w, h, name);
    if (!image.texture) return false;
    // Given up only once the new texture exists, so a failure leaves the old picture and its step
    // in place.
    Retire(e.stepImage);
    e.stepImage = image;
    e.step = step;
    return true;
}

SpriteTextures::Entry* SpriteTextures::Find(std::string_view sprite) {
    auto it = entries_.find(sprite);
    if (it == entries_.end()) {
        Entry e;
        const SpriteAsset* asset = Sprite::Find(sprite);
        if (!asset) {
            Log::Warning("no art named '" + std::string(sprite) + "'");
            // The failed entry stays in the map, so the report is made once and later requests
            // return early until Clear.
            e.failed = true;
        } else {
            std::ifstream in(asset->file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            e.svg = std::make_shared<const std::string>(ss.str());
            e.pixelWidth = std::max(1, asset->pixelWidth);
            e.pixelHeight = std::max(1, asset->pixelHeight);
            // A file that cannot be opened also ends up as empty text, so this one test covers
            // both cases.
            if (e.svg->empty()) {
                Log::Error("art '" + std::string(sprite) + "': " + asset->file.string() + " cannot be read");
                e.failed = true;
            }
        }
        it = entries_.emplace(std::string(sprite), std::move(e)).first;
    }
    // Map nodes do not move, so the pointer holds while other sprites are added, until Clear.
    return it->second.failed ? nullptr : &it->second;
}

SpriteImage SpriteTextures::Get(std::string_view sprite, Vector2 pixels) {
    Entry* found = Find(sprite);
    if (!found) return {};
    Entry& e = *found;
    // The long side the drawing needs, by whichever axis asks for more.
    const float scale = std::max(pixels.x / static_cast<float>(e.pixelWidth), pixels.y / static_cast<float>(e.pixelHeight));
    // Art of 200 x 100 asked for at 50 x 50 needs scale 0.5 for its height, so a long side of 100
    // and step 14.
    const float longSide = scale * static_cast<float>(std::max(e.pixelWidth, e.pixelHeight));
    const int want = StepFor(longSide);
    e.frameMaxStep = std::max(e.frameMaxStep, want);
    e.longestNow = std::max(e.longestNow, longSide);
    if (e.step < want && std::fabs(longSide - e.longestBefore) > 0.5f) {
        // A size on the move (a zoom): what is at hand serves until it settles.
        const SpriteImage at = Largest(e);
        const int atLongSide = std::max(at.width, at.height);
        // A texture of 200 pixels serves a need of 600. The need is capped at the screen, so on a
        // 1920 screen 640 is always enough. Until SetScreenSize is called the cap is 0 and any
        // texture serves.
        if (at.texture && static_cast<float>(atLongSide) * 3 >= std::min(longSide, static_cast<float>(screenLongSide_))) {
            Touch(e, at);
            return at;
        }
    }
    int step = e.step;
    if (step < want) step = want;
    else if (e.shrinkTo >= 0 && e.shrinkTo < step) step = std::max(e.shrinkTo, want);
    e.shrinkTo = -1;
    // The sprite is given up only when it has no step texture at all; otherwise the older one goes
    // on being drawn.
    if (step != e.step && !RasteriseStep(e, step, sprite) && !e.stepImage.texture) e.failed = true;
    e.stepLastUsed = frame_;
    return e.stepImage;
}

void SpriteTextures::Touch(Entry& e, const SpriteImage& image) const {
    if (image.texture == e.stepImage.texture) e.stepLastUsed = frame_;
    for (auto& [size, kept] : e.exact)
        if (kept.image.texture == image.texture) kept.lastUsed = frame_;
}

SpriteImage SpriteTextures::Largest(const Entry& e) {
    SpriteImage best = e.stepImage;
    for (const auto& [size, kept] : e.exact)
        if (!best.texture || std::max(kept.image.width, kept.image.height) > std::max(best.width, best.height))
            best = kept.image;
    return best;
}

SpriteImage SpriteTextures::GetExact(std::string_view sprite, int width, int height) {
    Entry* found = Find(sprite);
    if (!found) return {};
    Entry& e = *found;
    const std::pair<int, int> size{width, height};
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        // Noted even when the size is already kept. A size first asked in frame 1 is served by
        // Get; asked again in frame 2 it is found in askedBefore and rasterised or queued.
        e.askedNow.insert(size);
        auto it = e.exact.find(size);
        if (it == e.exact.end() && e.askedBefore.contains(size)) {
            if (async_) {
                const std::tuple<std::string, int, int> job{std::string(sprite), width, height};
                // Stops a size from being queued again in each frame until its result is
                // collected.
                if (!pending_.contains(job)) {
                    pending_.insert(job);
                    {
                        const std::lock_guard lock(mutex_);
                        jobs_.push_back({std::string(sprite), e.svg, width, height, generation_});
                    }
                    wake_.notify_one();
                }
                // Meanwhile whatever texture the sprite has serves, scaled.
                if (const SpriteImage at = Largest(e); at.texture) {
                    Touch(e, at);
                    return at;
                }
            } else if (exactThisFrame_ < kExactPerFrame) {
                // Counted before the attempt, so art that fails also uses up the frame's
                // allowance.
                ++exactThisFrame_;
                SpriteImage image = Rasterise(e, width, height, sprite);
                if (image.texture) it = e.exact.emplace(size, Kept{image, frame_}).first;
            }
        }
        if (it != e.exact.end()) {
            it->second.lastUsed = frame_;
            return it->second.image;
        }
    }
    // Reached for sizes out of range, for a size new this frame, past the frame's allowance, or
    // while a queued sprite has no texture yet.
    return Get(sprite, {static_cast<float>(width), static_cast<float>(height)});
}

// Works on the calling thread even with the worker on, and outside the per-frame allowance, so it
// can hold a frame up.
bool SpriteTextures::Prepare(std::string_view sprite, int width, int height) {
    Entry* found = Find(sprite);
    if (!found || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    Entry& e = *found;
    const std::pair<int, int> size{width, height};
    auto it = e.exact.find(size);
    if (it == e.exact.end()) {
        SpriteImage image = Rasterise(e, width, height, sprite);
        if (!image.texture) return false;
        it = e.exact.emplace(size, Kept{image, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return true;
}

}  // namespace host::sdl
