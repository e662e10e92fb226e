/*
 * Records a frame's drawing calls as commands and, at the end, repaints the parts of the screen
 * that differ from the frame before. BeginFrame empties the lists; the Draw methods turn sprites,
 * text, rectangles and triangles into commands, which Record clips and gives a hash key for what
 * they draw and where. EndFrame compares those keys with the ones in previous_, paints the changed
 * areas into frameTexture_, which still holds the last picture, and copies that to the screen.
 * Layers that stay unchanged are composed once into bottomTexture_. Without render targets the
 * frame is painted whole, straight to the screen.
 */
#include "host/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::sdl {

namespace {

// Areas repainted apart; more are joined into fewer, larger ones.
constexpr std::size_t kMaxAreas = 24;
// Frames an unused composite is kept.
constexpr long kKeepFrames = 300;
// Frames a bottom layer must stay unchanged before it is composed into the kept bottom picture.
constexpr int kSteadyFrames = 60;
// The id of calls made before the first layer mark.
constexpr int kNoLayer = -1;

// Values outside 0 to 1 are clamped before scaling, and the result is rounded, not cut: 0.5 gives
// 127.5 and so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int Round(float v) { return static_cast<int>(std::lround(v)); }

// A running 64-bit hash of what a drawing call draws.
class Hash {
public:
    // The state so far goes into each step, so the order of the Add calls counts. Two places that
    // must produce equal keys have to add the same values in the same order.
    void Add(std::uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
    }
    void Add(const SDL_Rect& r) {
        // The casts through uint32_t keep a negative number inside its half of the word: y = -1
        // becomes 0xffffffff in the lower half. Widened directly, its sign bits would overwrite x
        // in the upper half.
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32 | static_cast<std::uint32_t>(r.y));
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32 | static_cast<std::uint32_t>(r.h));
    }
    void Add(const SDL_Color& c) {
        Add(static_cast<std::uint64_t>(c.r) << 24 | static_cast<std::uint64_t>(c.g) << 16 |
            static_cast<std::uint64_t>(c.b) << 8 | c.a);
    }
    // Takes the data eight bytes at a time through memcpy, so it need not be aligned. The rest
    // goes into a word zeroed first, so no leftover bytes of the previous word reach the key: 20
    // bytes are added as two full words and one with four bytes of data.
    void AddBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::uint64_t word = 0;
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::memcpy(&word, p + i, 8);
            Add(word);
        }
        word = 0;
        if (i < size) {
            std::memcpy(&word, p + i, size - i);
            Add(word);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that do not meet give a width or height of 0, never a negative one, so the result can
// go straight to Empty.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest rectangle around both. An empty rectangle is not ignored: its corner still
// stretches the result.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) { return !Empty(Intersection(a, b)); }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Widened before the multiplication, so that large rectangles do not overflow an int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Joins areas that overlap or nearly touch, then the pairs that grow least when joined until
// at most kMaxAreas are left.
void Join(std::vector<SDL_Rect>& areas) {
    // An area is grown by this much on each side before the test. One that ends at x = 10 is
    // tested up to 14, so a neighbour starting at 13 is joined and one starting at 14 stays apart.
    constexpr int kGap = 4;
    bool joined = true;
    while (joined) {
        joined = false;
        // Each join starts the search again, because the larger area may now reach one that was
        // already passed. The loop ends since each join leaves one area fewer.
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const SDL_Rect grown{areas[i].x - kGap, areas[i].y - kGap, areas[i].w + 2 * kGap, areas[i].h + 2 * kGap};
                if (Intersects(grown, areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
    }
    // The areas lie apart by now, so the growth of a pair is the number of pixels its union would
    // repaint for nothing. It cannot be negative here, which leaves -1 free to mean that no pair
    // has been looked at yet.
    while (areas.size() > kMaxAreas) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const long long growth = Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
                if (best < 0 || growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        areas[bi] = Union(areas[bi], areas[bj]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
        // A joined area may now overlap another.
        Join(areas);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), sprites_(renderer), texts_(renderer, *fonts_) {
    // Without render targets neither composites nor the kept frame can be made: CompositeOf then
    // returns an empty image, and EndFrame paints each frame whole.
    targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : composites_)
        if (c.image.texture) SDL_DestroyTexture(c.image.texture);
    ReleaseRetired();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (bottomTexture_) SDL_DestroyTexture(bottomTexture_);
}

// Destroys the textures at once, composites included, without waiting for the next BeginFrame.
// Commands already recorded hold raw texture pointers, so none of them may be painted after this
// call. The list of bottom layers goes together with its picture, as it says what that picture
// holds.
void SdlRenderer::ForgetTextures() {
    sprites_.Clear();
    texts_.Clear();
    for (auto& [key, c] : composites_) retired_.push_back(c.image.texture);
    composites_.clear();
    ReleaseRetired();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    if (bottomTexture_) SDL_DestroyTexture(bottomTexture_);
    bottomTexture_ = nullptr;
    bottomLayers_.clear();
    whole_ = true;
}

// Destroys the composites set aside earlier. They are set aside first because recorded commands
// point to their textures without owning them.
void SdlRenderer::ReleaseRetired() {
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
}

void SdlRenderer::BeginFrame(int, int, Color clear) {
    ++frame_;
    sprites_.BeginFrame();
    texts_.BeginFrame();
    // Comes before the expiry loop below, so a composite that expires now keeps its texture until
    // the next BeginFrame.
    ReleaseRetired();
    // Last frame's requests become the ones CompositeOf checks against, which is how it knows that
    // a drawing is shown for the second frame running.
    compositesAskedBefore_ = std::move(compositesAskedNow_);
    compositesAskedNow_.clear();
    for (auto it = composites_.begin(); it != composites_.end();) {
        // A composite last used in frame 100 is still there in frame 400 and goes in frame 401.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            retired_.push_back(it->second.image.texture);
            it = composites_.erase(it);
        } else {
            ++it;
        }
    }
    clips_.clear();
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    // The frame opens with a layer of its own, so calls made before the first BeginLayer belong to
    // a layer too and layers_ is not empty when KeepBottomLayers runs.
    layers_.assign(1, Layer{kNoLayer, 0, 0});
    const SDL_Color c{Byte(clear.r), Byte(clear.g), Byte(clear.b), 255};
    // The clear colour belongs to no command, so comparing keys would not notice that it changed.
    // The whole frame has to be asked for here.
    if (c.r != clear_.r || c.g != clear_.g || c.b != clear_.b) whole_ = true;
    clear_ = c;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    sprites_.SetScreenSize(width_, height_);
}

// Splits the geometry into upright rectangles, one for each six indices, with uvPieces and pieces
// in step. False means that some quad does not fit and the caller must draw triangles; the lists
// may then be half filled. True with no pieces means that nothing has any area. The src of each
// piece is left empty here, since it depends on the texture's size; PlacePieceSources fills it in.
bool SdlRenderer::UprightPieces(std::span<const ScreenVertex> v, std::span<const int> idx,
                                std::vector<SDL_FRect>& uvPieces, std::vector<Piece>& pieces, Color& color) {
    // Art that is neither turned nor sheared (most of the board, nine-slice frames) goes
    // through plain copies: exact pixel edges, no seams where the pieces of a frame meet.
    uvPieces.clear();
    pieces.clear();
    if (idx.size() % 6 != 0 || idx.empty()) return false;
    for (std::size_t q = 0; q < idx.size(); q += 6) {
        const int a = idx[q], b = idx[q + 1], c = idx[q + 2];
        // A quad must be indexed a b c, a c d, such as 0 1 2, 0 2 3, which makes A and C opposite
        // corners. The rest of the loop relies on that.
        if (idx[q + 3] != a || idx[q + 4] != c) return false;
        const int d = idx[q + 5];
        const int n = static_cast<int>(v.size());
        if (a < 0 || b < 0 || c < 0 || d < 0 || a >= n || b >= n || c >= n || d >= n) return false;
        const ScreenVertex& A = v[static_cast<std::size_t>(a)];
        const ScreenVertex& B = v[static_cast<std::size_t>(b)];
        const ScreenVertex& C = v[static_cast<std::size_t>(c)];
        const ScreenVertex& D = v[static_cast<std::size_t>(d)];
        auto same = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
        // A to B must run level, B to C upright, and so on round the quad; the texture coordinates
        // must do the same. A turned quad fails here, a mirrored one passes.
        if (!same(A.position.y, B.position.y) || !same(B.position.x, C.position.x) ||
            !same(C.position.y, D.position.y) || !same(D.position.x, A.position.x))
            return false;
        if (!same(A.uv.y, B.uv.y) || !same(B.uv.x, C.uv.x) || !same(C.uv.y, D.uv.y) || !same(D.uv.x, A.uv.x))
            return false;
        // A copy carries one tint for the whole texture, so a colour that differs between corners
        // or between quads needs the triangle path.
        if (!(A.color == B.color) || !(A.color == C.color) || !(A.color == D.color)) return false;
        if (q == 0) color = A.color;
        else if (!(A.color == color)) return false;
        const float x0 = std::min(A.position.x, C.position.x), x1 = std::max(A.position.x, C.position.x);
        const float y0 = std::min(A.position.y, C.position.y), y1 = std::max(A.position.y, C.position.y);
        // Which texture corner sits at the left/top of the screen rectangle.
        const bool leftIsA = A.position.x <= C.position.x;
        const bool topIsA = A.position.y <= C.position.y;
        // Mirrored art shows as texture coordinates that run backwards. If A is at x = 10 with u =
        // 1 and C at x = 50 with u = 0, then uLeft is 1 and uRight 0: the piece is flipped
        // horizontally and its source range put back in order as 0 to 1.
        const float uLeft = leftIsA ? A.uv.x : C.uv.x, uRight = leftIsA ? C.uv.x : A.uv.x;
        const float vTop = topIsA ? A.uv.y : C.uv.y, vBottom = topIsA ? C.uv.y : A.uv.y;
        int flip = SDL_FLIP_NONE;
        if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
        if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
        const float u0 = std::min(uLeft, uRight), u1 = std::max(uLeft, uRight);
        const float v0 = std::min(vTop, vBottom), v1 = std::max(vTop, vBottom);
        if (u1 - u0 <= 0 || v1 - v0 <= 0 || x1 - x0 <= 0 || y1 - y0 <= 0) continue;
        // Whole pixels, rounded at both edges, so pieces that meet share their edge exactly.
        const int px0 = Round(x0), px1 = Round(x1), py0 = Round(y0), py1 = Round(y1);
        // Pieces from 0 to 10.4 and from 10.4 to 20.8 become 0 to 10 and 10 to 21, without a gap
        // or an overlap. A very thin piece can round to nothing and is left out.
        if (px1 <= px0 || py1 <= py0) continue;
        uvPieces.push_back({u0, v0, u1 - u0, v1 - v0});
        // The unrounded rectangle is kept as well, because DrawGeometry rounds the size of a whole
        // sprite by itself and not by its two edges.
        pieces.push_back({SDL_Rect{}, SDL_Rect{px0, py0, px1 - px0, py1 - py0}, SDL_FRect{x0, y0, x1 - x0, y1 - y0},
                          static_cast<SDL_RendererFlip>(flip)});
    }
    return true;
}

// Every command enters the list here. The key that comes in stands for the source, and Record adds
// the place, colour and clip, so equal keys mean the same pixels in the same place. A command with
// nothing left inside the clip and the screen is dropped, and callers can tell by the size of
// commands_.
void SdlRenderer::Record(Command command) {
    if (!clips_.empty()) {
        const ScreenRect& c = clips_.back();
        command.clipped = true;
        // The clip's corner is rounded down and its size up, with at least one pixel each way: a
        // width of 0.2 becomes 1.
        command.clip = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                        std::max(1, static_cast<int>(std::ceil(c.w))), std::max(1, static_cast<int>(std::ceil(c.h)))};
        command.bounds = Intersection(command.bounds, command.clip);
    }
    command.bounds = Intersection(command.bounds, {0, 0, width_, height_});
    if (Empty(command.bounds)) return;
    // The cover must not reach past what is really painted, or EndFrame would skip calls below it
    // that still show.
    command.cover = Intersection(command.cover, command.bounds);
    Hash h;
    h.Add(command.key);
    h.Add(static_cast<std::uint64_t>(command.kind));
    h.Add(command.dst);
    h.Add(command.color);
    h.Add(command.clipped ? 1 : 0);
    h.Add(command.clip);
    h.Add(command.bounds);
    command.key = h.value();
    commands_.push_back(command);
}

void SdlRenderer::RecordCopy(const SpriteImage& image, const SDL_Rect& src, const SDL_Rect& dst,
                             SDL_RendererFlip flip, const Color& color) {
    if (!image.texture || Empty(src) || Empty(dst)) return;
    Command c;
    c.kind = Command::Kind::Copy;
    c.texture = image.texture;
    c.src = src;
    c.dst = dst;
    c.flip = flip;
    c.color = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    if (c.color.a == 0) return;
    c.bounds = dst;
    // At its own size each screen pixel comes from one texture pixel, so any part can be repainted
    // alone. Other copies are marked, and ChangedAreas grows its areas to hold them whole.
    c.clipExact = src.w == dst.w && src.h == dst.h && flip == SDL_FLIP_NONE;
    // Moves the opaque part from texture to screen coordinates. With src at 0, 0, dst at 100, 50
    // and an opaque part at 2, 2 of 60 by 60, the cover is 60 by 60 at 102, 52. A tint that is not
    // fully opaque gives no cover, as what lies below shows through.
    if (c.clipExact && c.color.a == 255 && !Empty(image.opaque))
        c.cover = {dst.x + image.opaque.x - src.x, dst.y + image.opaque.y - src.y, image.opaque.w, image.opaque.h};
    Hash h;
    // The serial and not the pointer, since a new texture may be given the address of a destroyed
    // one.
    h.Add(image.serial);
    h.Add(src);
    h.Add(static_cast<std::uint64_t>(flip));
    c.key = h.value();
    Record(c);
}

// Joins the pieces of a drawing, such as a nine-slice frame, into one texture that is kept between
// frames. An empty image means there is no composite, and the caller draws the pieces one by one.
SpriteImage SdlRenderer::CompositeOf(const SpriteImage& image, const std::vector<Piece>& pieces, const SDL_Rect& box,
                                     bool prepare) {
    if (!targets_ || !image.texture || Empty(box)) return {};
    Hash h;
    h.Add(image.serial);
    // Only the size of the box goes in, and the pieces count from its corner, so a frame that
    // moves across the screen keeps its composite. The tint is left out too, as it is applied when
    // the composite is drawn.
    h.Add(SDL_Rect{0, 0, box.w, box.h});
    for (const Piece& p : pieces) {
        h.Add(p.src);
        h.Add(SDL_Rect{p.dst.x - box.x, p.dst.y - box.y, p.dst.w, p.dst.h});
        h.Add(static_cast<std::uint64_t>(p.flip));
    }
    const std::uint64_t key = h.value();
    compositesAskedNow_.insert(key);
    if (auto it = composites_.find(key); it != composites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    // Only a drawing shown at one size for two frames running is worth composing.
    if (!prepare && !compositesAskedBefore_.contains(key)) return {};
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // This runs while calls are still being recorded, so the render target is put back as it was
    // found.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The pieces go in as they are, transparency and all, to be blended when the whole is drawn.
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(image.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(image.texture, 255);
    for (const Piece& p : pieces) {
        const SDL_Rect dst{p.dst.x - box.x, p.dst.y - box.y, p.dst.w, p.dst.h};
        SDL_RenderCopyEx(renderer_, image.texture, &p.src, &dst, 0, nullptr, p.flip);
    }
    // The sprite's blend mode is put back after the plain copying above. The tint needs no such
    // care, because Paint sets it before each use.
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SpriteImage made{texture, box.w, box.h, NextTextureSerial()};
    composites_[key] = {made, frame_};
    return made;
}

// Fills in the source rectangles from the texture's size and returns the box around the pieces on
// the screen. With a width of 64, u from 0.25 to 0.5 gives the pixels 16 to 32. pieces_ must not
// be empty on entry. Pieces whose source rounds to nothing are erased, so afterwards uvPieces_ no
// longer matches pieces_ by index.
SDL_Rect SdlRenderer::PlacePieceSources(const SpriteImage& image) {
    SDL_Rect box = pieces_[0].dst;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const SDL_FRect& uv = uvPieces_[i];
        const int sx0 = Round(uv.x * static_cast<float>(image.width));
        const int sy0 = Round(uv.y * static_cast<float>(image.height));
        const int sx1 = Round((uv.x + uv.w) * static_cast<float>(image.width));
        const int sy1 = Round((uv.y + uv.h) * static_cast<float>(image.height));
        pieces_[i].src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
        box = Union(box, pieces_[i].dst);
    }
    std::erase_if(pieces_, [](const Piece& p) { return Empty(p.src); });
    return box;
}

// Picks the cheapest way to draw the geometry: one copy for a whole upright sprite, a composite or
// single copies for upright pieces, a fill for one flat rectangle, and triangles for the rest.
void SdlRenderer::DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                               std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    Color color;
    const bool upright = UprightPieces(vertices, indices, uvPieces_, pieces_, color);
    if (upright && pieces_.empty()) return;
    if (!sprite.empty() && upright) {
        if (pieces_.size() == 1 && uvPieces_[0].x < 1e-3f && uvPieces_[0].y < 1e-3f &&
            uvPieces_[0].x + uvPieces_[0].w > 1 - 1e-3f && uvPieces_[0].y + uvPieces_[0].h > 1 - 1e-3f) {
            // The whole sprite upright: a texture of exactly the size shown, copied. Its size
            // keeps to its width wherever it sits: a chip that moves is the same picture a
            // pixel further on, not a pixel wider.
            const SDL_FRect& exact = pieces_[0].exact;
            // A sprite 40.4 wide at x = 10.3 has edges that round to 10 and 51, so 41 pixels; at x
            // = 10 they give 40. Rounding the width alone gives 40 in both places, so GetExact is
            // asked for one size.
            const int w = Round(exact.w), h = Round(exact.h);
            if (w <= 0 || h <= 0) return;
            const SDL_Rect dst{Round(exact.x), Round(exact.y), w, h};
            const SpriteImage image = sprites_.GetExact(sprite, w, h);
            RecordCopy(image, {0, 0, image.width, image.height}, dst, pieces_[0].flip, color);
            return;
        }
        const SpriteImage image = sprites_.Get(sprite, texturePixels);
        if (!image.texture) return;
        const SDL_Rect box = PlacePieceSources(image);
        if (pieces_.empty()) return;
        if (pieces_.size() > 1) {
            // In the first frame this comes back empty, and the pieces are copied singly below.
            // From the second frame on the composite takes their place.
            const SpriteImage whole = CompositeOf(image, pieces_, box, false);
            if (whole.texture) {
                RecordCopy(whole, {0, 0, whole.width, whole.height}, box, SDL_FLIP_NONE, color);
                return;
            }
        }
        for (const Piece& p : pieces_) RecordCopy(image, p.src, p.dst, p.flip, color);
        return;
    }
    if (sprite.empty() && upright && pieces_.size() == 1) {
        // A flat upright rectangle.
        Command c;
        c.kind = Command::Kind::Fill;
        c.dst = pieces_[0].dst;
        c.bounds = c.dst;
        c.color = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
        if (c.color.a == 0) return;
        Record(c);
        return;
    }
    SpriteImage image;
    if (!sprite.empty()) {
        image = sprites_.Get(sprite, texturePixels);
        if (!image.texture) return;
    }
    Command c;
    c.kind = Command::Kind::Triangles;
    c.texture = image.texture;
    // Offsets are stored and not pointers, because vertices_ and indices_ may move as later calls
    // add to them.
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(vertices.size());
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const ScreenVertex& v : vertices) {
        SDL_Vertex s;
        s.position = {v.position.x, v.position.y};
        s.color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
        s.tex_coord = {v.uv.x, v.uv.y};
        vertices_.push_back(s);
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    for (int i : indices) {
        // The indices count from this call's first vertex. One out of range drops the whole call,
        // and both shared lists are cut back to where they were, so that no stray entries stay
        // behind.
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            vertices_.resize(c.firstVertex);
            indices_.resize(c.firstIndex);
            return;
        }
        indices_.push_back(i);
    }
    // Such bounds cannot be turned into whole pixels, so the call is taken back like one with a
    // bad index.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) {
        vertices_.resize(c.firstVertex);
        indices_.resize(c.firstIndex);
        return;
    }
    // Far outside the screen: nothing to draw (and no overflow in the bounds).
    constexpr float kFar = 1e6f;
    x0 = std::max(x0, -kFar);
    y0 = std::max(y0, -kFar);
    x1 = std::min(x1, kFar);
    y1 = std::min(y1, kFar);
    // One pixel is added on each side of the rounded bounds: corners from 10.2 to 20.5 give 9 to
    // 22, a width of 13.
    c.bounds = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    c.bounds.w = static_cast<int>(std::ceil(x1)) + 1 - c.bounds.x;
    c.bounds.h = static_cast<int>(std::ceil(y1)) + 1 - c.bounds.y;
    Hash h;
    h.Add(image.serial);
    // The vertices hold position, colour and texture coordinates, so any change in them makes a
    // new key.
    h.AddBytes(vertices_.data() + c.firstVertex, sizeof(SDL_Vertex) * c.vertexCount);
    h.AddBytes(indices_.data() + c.firstIndex, sizeof(int) * c.indexCount);
    c.key = h.value();
    const std::size_t before = commands_.size();
    Record(c);
    // Record dropped the command as lying outside the clip or the screen, so its vertices and
    // indices are not needed.
    if (commands_.size() == before) {
        vertices_.resize(c.firstVertex);
        indices_.resize(c.firstIndex);
    }
}

// Gets the textures ready that DrawGeometry would want for the same arguments, without recording
// anything. It must choose between the cases as DrawGeometry does, or it would prepare a texture
// that is not the one asked for later.
void SdlRenderer::PrepareGeometry(std::string_view sprite, Vector2 texturePixels,
                                  std::span<const ScreenVertex> vertices, std::span<const int> indices) {
    if (sprite.empty() || vertices.empty() || indices.empty()) return;
    Color color;
    if (!UprightPieces(vertices, indices, uvPieces_, pieces_, color)) {
        sprites_.Get(sprite, texturePixels);
        return;
    }
    if (pieces_.empty()) return;
    if (pieces_.size() == 1 && uvPieces_[0].x < 1e-3f && uvPieces_[0].y < 1e-3f &&
        uvPieces_[0].x + uvPieces_[0].w > 1 - 1e-3f && uvPieces_[0].y + uvPieces_[0].h > 1 - 1e-3f) {
        sprites_.Prepare(sprite, Round(pieces_[0].exact.w), Round(pieces_[0].exact.h));
        return;
    }
    const SpriteImage image = sprites_.Get(sprite, texturePixels);
    if (!image.texture || pieces_.size() < 2) return;
    const SDL_Rect box = PlacePieceSources(image);
    // Pieces may have been dropped since the check above. With prepare set, the composite is made
    // now and not in the second frame it is shown.
    if (pieces_.size() > 1) CompositeOf(image, pieces_, box, true);
}

void SdlRenderer::DrawText(const TextDraw& text) {
    const TextTextures::Rendered* r = texts_.Get(text);
    if (!r) return;
    const float w = static_cast<float>(r->width) * r->scale;
    const float h = static_cast<float>(r->height) * r->scale;
    // The position is the point that the alignment refers to: a text 100 wide with alignment 0.5
    // at x = 300 starts at 250.
    const float x = text.position.x - text.alignment.x * w;
    const float y = text.position.y - text.alignment.y * h;
    // At its own size a text is copied pixel for pixel; scaled, its edges are rounded.
    auto place = [&](float left, float top, int tw, int th) {
        if (r->scale == 1.0f) return SDL_Rect{Round(left), Round(top), tw, th};
        const int x0 = Round(left), y0 = Round(top);
        return SDL_Rect{x0, y0, Round(left + static_cast<float>(tw) * r->scale) - x0,
                        Round(top + static_cast<float>(th) * r->scale) - y0};
    };
    if (r->outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(r->outline, nullptr, nullptr, &ow, &oh);
        // The outline's texture is larger than the fill by this margin, so it starts that much
        // further left and up: 4 pixels at scale 0.5 move it by 2. It is recorded first so that
        // the fill lies on top.
        const float o = static_cast<float>(r->outlinePixels) * r->scale;
        RecordCopy({r->outline, ow, oh, r->outlineSerial}, {0, 0, ow, oh}, place(x - o, y - o, ow, oh), SDL_FLIP_NONE,
                   text.outlineColor);
    }
    RecordCopy({r->fill, r->width, r->height, r->serial}, {0, 0, r->width, r->height},
               place(x, y, r->width, r->height), SDL_FLIP_NONE, text.color);
}

Vector2 SdlRenderer::MeasureText(const TextDraw& text) { return texts_.Measure(text); }

// Calls from here to the next mark belong to this layer. An id used twice in one frame keeps
// resetting its history in KeepBottomLayers, so such a layer never counts as steady.
void SdlRenderer::BeginLayer(int id) {
    if (layers_.empty() || layers_.back().firstCommand != commands_.size()) layers_.push_back({id, commands_.size(), 0});
    else layers_.back().id = id;  // the last layer drew nothing: this one takes its place
}

// Keeps the bottom picture up to date and returns the index of the first command that is not in
// it, or 0 when there is none to use. It may leave the render target on bottomTexture_, so
// EndFrame sets its own target afterwards.
std::size_t SdlRenderer::KeepBottomLayers() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& l = layers_[i];
        const std::size_t end = i + 1 < layers_.size() ? layers_[i + 1].firstCommand : commands_.size();
        Hash h;
        for (std::size_t c = l.firstCommand; c < end; ++c) h.Add(commands_[c].key);
        h.Add(end - l.firstCommand);
        l.key = h.value();
        LayerHistory& history = layerHistory_[l.id];
        // Counts the frames in a row with the same content. A layer first seen in frame 100 and
        // unchanged since reaches 60 in frame 160; a change or a skipped frame starts again at 0.
        if (history.key == l.key && history.seen == frame_ - 1) ++history.steadyFrames;
        else history = {l.key, 0, frame_};
        history.seen = frame_;
    }
    std::erase_if(layerHistory_, [&](const auto& entry) { return entry.second.seen < frame_ - 1; });
    if (repaintWhole || !targets_) return 0;
    // The kept bottom picture serves while its layers open this frame unchanged.
    bool usable = !bottomLayers_.empty() && bottomLayers_.size() <= layers_.size() && bottomTexture_;
    // The kept layers must match the start of this frame's list one by one. A changed layer, or a
    // new one slipped in below, makes the picture useless.
    for (std::size_t i = 0; usable && i < bottomLayers_.size(); ++i)
        usable = bottomLayers_[i].id == layers_[i].id && bottomLayers_[i].key == layers_[i].key;
    if (!usable) bottomLayers_.clear();
    // The bottom layers that have been steady for a while (never all: the top one changes).
    std::size_t steady = 0;
    while (steady + 1 < layers_.size() && layerHistory_[layers_[steady].id].steadyFrames >= kSteadyFrames) ++steady;
    // The picture is composed again just when more layers have become steady than it holds, so in
    // a quiet scene it is painted once and then reused.
    if (steady > bottomLayers_.size() && layers_[steady].firstCommand > 0) {
        if (bottomTexture_) {
            int w = 0, h = 0;
            SDL_QueryTexture(bottomTexture_, nullptr, nullptr, &w, &h);
            if (w != width_ || h != height_) {
                SDL_DestroyTexture(bottomTexture_);
                bottomTexture_ = nullptr;
            }
        }
        if (!bottomTexture_) {
            bottomTexture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
            if (bottomTexture_) SDL_SetTextureBlendMode(bottomTexture_, SDL_BLENDMODE_NONE);
        }
        if (bottomTexture_) {
            SDL_SetRenderTarget(renderer_, bottomTexture_);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
            SDL_RenderClear(renderer_);
            // No area is given, so the commands are painted in full, in their recorded order, up
            // to the first one of the layer that is not steady.
            for (std::size_t c = 0; c < layers_[steady].firstCommand; ++c) Paint(commands_[c], nullptr);
            bottomLayers_.assign(layers_.begin(), layers_.begin() + static_cast<std::ptrdiff_t>(steady));
            stats_.composed = true;
        }
    }
    if (bottomLayers_.empty()) return 0;
    stats_.keptLayers = static_cast<int>(bottomLayers_.size());
    return bottomLayers_.size() < layers_.size() ? layers_[bottomLayers_.size()].firstCommand : commands_.size();
}

// Clips nest: a new one is cut down to the one around it. If the two do not meet, the size becomes
// 0.
void SdlRenderer::PushClip(const ScreenRect& rect) {
    ScreenRect r = rect;
    if (!clips_.empty()) {
        const ScreenRect& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void SdlRenderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Draws one command into the current render target. With an area, painting is held to the part of
// the command's clip inside it; null means no such limit. Textures are shared between commands, so
// the tint is set anew for each copy.
void SdlRenderer::Paint(const Command& c, const SDL_Rect* area) {
    SDL_Rect clip{};
    const SDL_Rect* use = nullptr;
    if (c.clipped && area) {
        clip = Intersection(c.clip, *area);
        use = &clip;
    } else if (c.clipped) {
        use = &c.clip;
    } else if (area) {
        use = area;
    }
    if (use && Empty(*use)) return;
    SDL_RenderSetClipRect(renderer_, use);
    switch (c.kind) {
        case Command::Kind::Copy:
            // Opaque art is copied as it is: no blending, the same pixels, much cheaper.
            SDL_SetTextureBlendMode(c.texture, Contains(c.cover, c.bounds) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyEx(renderer_, c.texture, &c.src, &c.dst, 0, nullptr, c.flip);
            break;
        case Command::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer_, &c.dst);
            break;
        case Command::Kind::Triangles:
            if (c.texture) {
                // The vertices carry the colour here. A tint left on the texture by an earlier
                // copy would be multiplied in, so it is set back to white.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                               indices_.data() + c.firstIndex, static_cast<int>(c.indexCount));
            break;
    }
}

// Fills areas with the parts of the screen to repaint, or returns false when the whole frame
// should be painted. No areas and true means that the picture is unchanged. Bottom is the index of
// the first command outside the kept bottom picture.
bool SdlRenderer::ChangedAreas(std::vector<SDL_Rect>& areas, std::size_t bottom) const {
    // Calls are matched by what they draw and where, the k-th call of one kind this frame with
    // the k-th of the last. Areas are where a call appeared or went, and where a call that
    // stayed moved in the order against the others: outside them every pixel is painted by
    // the same calls in the same order as before, so it is as it was.
    std::unordered_map<std::uint64_t, std::vector<int>> before;
    for (int i = 0; i < static_cast<int>(previous_.size()); ++i) before[previous_[static_cast<std::size_t>(i)].key].push_back(i);
    std::unordered_map<std::uint64_t, std::size_t> taken;
    std::vector<bool> stayed(previous_.size(), false);
    std::vector<int> order;          // for each call that stayed, in this frame's order: its place before
    std::vector<std::size_t> which;  // and its place now
    for (std::size_t n = 0; n < commands_.size(); ++n) {
        const Command& c = commands_[n];
        const auto it = before.find(c.key);
        // Counts how many calls with this key have been matched, so two identical calls take two
        // different places in the old list and a third one counts as new.
        std::size_t& next = taken[c.key];
        if (it != before.end() && next < it->second.size()) {
            const int old = it->second[next++];
            stayed[static_cast<std::size_t>(old)] = true;
            order.push_back(old);
            which.push_back(n);
        } else {
            areas.push_back(c.bounds);
        }
    }
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!stayed[i]) areas.push_back(previous_[i].bounds);
    // The longest run of stayed calls still in their old order keeps its place; the others
    // moved (a chip brought to the front, say).
    std::vector<int> tails;                // tails[k]: index into `order` ending a run of k + 1
    // Finds the longest rising run in order. For each length, tails keeps the run with the lowest
    // end, and link leads from a call to the one before it. If A B C D becomes A C D B, order is 0
    // 2 3 1 and the run 0 2 3 stays, so just the area of B is repainted.
    std::vector<int> link(order.size(), -1);
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), order[static_cast<std::size_t>(i)],
                                         [&](int t, int v) { return order[static_cast<std::size_t>(t)] < v; });
        if (at != tails.begin()) link[static_cast<std::size_t>(i)] = *(at - 1);
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    std::vector<bool> inOrder(order.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = link[static_cast<std::size_t>(i)])
        inOrder[static_cast<std::size_t>(i)] = true;
    // One rectangle is enough for a moved call: its key includes the bounds, so it covers the same
    // place as before.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!inOrder[i]) areas.push_back(commands_[which[i]].bounds);
    if (areas.empty()) return true;
    Join(areas);
    // A scaled copy that reaches into an area is repainted whole: its area grows to hold it
    // (one in the bottom layers' picture is not painted again).
    for (int round = 0;; ++round) {
        // Growing an area can make it touch another scaled copy, so the search is repeated until
        // nothing grows. If it still grows in the ninth pass, the frame is painted whole.
        bool grown = false;
        for (std::size_t i = bottom; i < commands_.size(); ++i) {
            const Command& c = commands_[i];
            if (c.clipExact) continue;
            for (SDL_Rect& a : areas)
                if (Intersects(a, c.bounds) && !Contains(a, c.bounds)) {
                    a = Union(a, c.bounds);
                    grown = true;
                }
        }
        if (!grown) break;
        if (round == 8) return false;
        Join(areas);
    }
    // Join has left the areas apart, so no pixel is counted twice. The limit is 70 percent: on a
    // screen of 1280 by 720, areas of 645120 pixels or more in total lead to a whole repaint.
    long long total = 0;
    for (const SDL_Rect& a : areas) total += Area(a);
    // Most of the screen changed: painting it whole is as cheap and simpler.
    return total * 10 < static_cast<long long>(width_) * height_ * 7;
}

// Makes sure the kept frame exists at the screen's size. False means that this frame is painted
// straight to the screen.
bool SdlRenderer::EnsureFrameTexture() {
    if (frameTexture_) {
        int w = 0, h = 0;
        SDL_QueryTexture(frameTexture_, nullptr, nullptr, &w, &h);
        if (w == width_ && h == height_) return true;
        SDL_DestroyTexture(frameTexture_);
        frameTexture_ = nullptr;
    }
    // A screen without size is no reason to give up render targets, so targets_ stays as it is. A
    // failed creation below does switch them off for good.
    if (width_ <= 0 || height_ <= 0) return false;
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!frameTexture_) {
        targets_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    // The new texture holds nothing of the last frame, so there is nothing yet to repaint in
    // parts.
    whole_ = true;
    return true;
}

// Paints the recorded frame. The order matters: the frame texture is made sure of first, then the
// bottom layers are composed, then the changes are worked out, and only then does the target
// switch to the kept frame.
void SdlRenderer::EndFrame() {
    clips_.clear();
    stats_ = {};
    stats_.calls = static_cast<int>(commands_.size());
    const bool kept = targets_ && EnsureFrameTexture();
    std::vector<SDL_Rect> areas;
    const std::size_t bottom = kept ? KeepBottomLayers() : 0;
    const bool whole = !kept || whole_ || repaintWhole || !ChangedAreas(areas, bottom);
    if (kept) SDL_SetRenderTarget(renderer_, frameTexture_);
    if (whole) {
        // Replaces whatever ChangedAreas had gathered before it gave up.
        areas.assign(1, SDL_Rect{0, 0, width_, height_});
        stats_.whole = true;
    }
    for (const SDL_Rect& a : areas) {
        // Painting starts at the last opaque call that covers the whole area (nothing under it
        // shows); failing that, from the bottom layers' picture; failing that, on the area
        // cleared.
        std::size_t first = commands_.size();
        while (first > 0 && !Contains(commands_[first - 1].cover, a)) --first;
        // First is one past the covering call. With bottom at 4, a cover at index 6 makes first 7
        // and painting starts at 6. A cover at index 2 makes it 3: that call is already part of
        // the bottom picture, so the picture is copied and painting goes on at 4.
        if (first > 0 && first > bottom) {
            --first;
        } else if (bottom > 0) {
            SDL_RenderSetClipRect(renderer_, &a);
            // The picture has the screen's size, so the same rectangle serves as source and
            // target.
            SDL_RenderCopy(renderer_, bottomTexture_, &a, &a);
            first = bottom;
        } else {
            SDL_RenderSetClipRect(renderer_, &a);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
            SDL_RenderFillRect(renderer_, &a);
        }
        // Calls that miss the area are skipped. The others are painted in their recorded order,
        // which keeps later ones on top.
        for (std::size_t i = first; i < commands_.size(); ++i)
            if (Intersects(commands_[i].bounds, a)) {
                Paint(commands_[i], whole ? nullptr : &a);
                ++stats_.repainted;
            }
        stats_.pixels += Area(a);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The whole picture is copied even when little changed, because SDL does not promise that
        // the screen's buffer keeps its content after it has been presented.
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    }
    // After a frame painted straight to the screen there is no kept picture to build on, so the
    // next one must be whole as well.
    whole_ = !kept;
    previous_.clear();
    previous_.reserve(commands_.size());
    // The key and bounds are enough for the next comparison. Textures and vertices are not kept,
    // as they may be gone by then.
    for (const Command& c : commands_) previous_.push_back({c.key, c.bounds});
}

}  // namespace host::sdl
