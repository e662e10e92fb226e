#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "host/renderer.h"
#include "host/sdl/font_library.h"
#include "host/sdl/sprite_textures.h"
#include "host/sdl/text_textures.h"

namespace host::sdl {

// The drawing back end over an SDL renderer: art from SVG rasterised to the size it is
// shown, triangles through SDL_RenderGeometry, text through SDL_ttf.
//
// A frame's drawing is gathered first and painted at EndFrame into a kept picture of the
// whole screen, which is then copied to the screen. Only the parts of the picture where
// something changed since the last frame are painted again: every drawing call is compared
// with the last frame's by what it draws and where, and each area where a call appeared,
// went or moved is cleared and repainted with every call that touches it, in order. What
// stays as it was costs nothing, whoever draws it (the board, the interface, the overlay).
//
// The bottom layers of the picture (BeginLayer) that have not changed for a second are
// composed once into a picture of their own; an area repainted starts from a copy of it
// instead of painting those layers again (the backdrop, the board's frame and cells while
// the chips move). A change in one of them drops it, and it is composed again once steady.
class SdlRenderer : public Renderer {
public:
    // `renderer` stays owned by the caller and must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontLibrary> fonts);
    ~SdlRenderer() override;

    void BeginFrame(int width, int height, Color clear) override;
    void DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(const TextDraw& text) override;
    Vector2 MeasureText(const TextDraw& text) override;
    void PushClip(const ScreenRect& rect) override;
    void PopClip() override;
    void EndFrame() override;
    void BeginLayer(int id) override;
    bool Prepares() const override { return true; }
    void PrepareGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                         std::span<const int> indices) override;

    // Paints every frame whole, as if nothing were kept (to check the kept picture against).
    bool repaintWhole = false;

    // The kept picture is lost (the window's render targets were reset): the next frame is
    // painted whole.
    void InvalidateFrame() { whole_ = true; }
    // Every texture is lost (the window's renderer was reset): art and text are made anew.
    // Call between frames.
    void ForgetTextures();

    // What the last EndFrame painted.
    struct FrameStats {
        int calls = 0;              // drawing calls of the frame
        int repainted = 0;          // calls painted (a call painted in two areas counts twice)
        long long pixels = 0;       // pixels cleared and repainted
        bool whole = false;         // the whole screen was painted
        int keptLayers = 0;         // bottom layers taken from their composed picture
        bool composed = false;      // the bottom layers were composed anew
    };
    const FrameStats& lastFrame() const { return stats_; }
    SpriteTextures& sprites() { return sprites_; }

private:
    // One drawing call as it will be painted: a copy of a texture rectangle, triangles or a
    // flat rectangle, under the clip of its time.
    struct Command {
        enum class Kind { Copy, Triangles, Fill } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Rect bounds{};  // the pixels it can touch
        // Painted under a narrower clip, it gives the same pixels inside that clip. A scaled
        // copy does not (the clipped source rectangle is rounded): it is repainted whole or
        // not at all.
        bool clipExact = true;
        // Where it covers every pixel with no transparency, hiding what lies under it.
        SDL_Rect cover{0, 0, 0, 0};
        std::uint64_t key = 0;  // what it draws and where
    };
    // A layer of the frame: its first call and what all its calls draw.
    struct Layer {
        int id = 0;
        std::size_t firstCommand = 0;
        std::uint64_t key = 0;
    };
    // How long a layer has drawn the same.
    struct LayerHistory {
        std::uint64_t key = 0;
        int steadyFrames = 0;
        long seen = 0;
    };
    // A call of the last frame, as far as the comparison needs it.
    struct Drawn {
        std::uint64_t key = 0;
        SDL_Rect bounds{};
    };
    // Art drawn in several upright pieces (nine-slice panels), composed once at the size shown.
    struct Composite {
        SpriteImage image;
        long lastUsed = 0;
    };
    struct Piece {
        SDL_Rect src;     // in texture pixels
        SDL_Rect dst;     // in screen pixels
        SDL_FRect exact;  // the screen rectangle before rounding
        SDL_RendererFlip flip;
    };

    // Splits quads that are upright rectangles into pieces; false when any quad is turned,
    // sheared or shaded unevenly. `uvPieces` get source rectangles in texture fractions.
    static bool UprightPieces(std::span<const ScreenVertex> vertices, std::span<const int> indices,
                              std::vector<SDL_FRect>& uvPieces, std::vector<Piece>& pieces, Color& color);
    // Adds `command` (its clip and bounds filled in here); false when it would touch nothing.
    void Record(Command command);
    void RecordCopy(const SpriteImage& image, const SDL_Rect& src, const SDL_Rect& dst, SDL_RendererFlip flip,
                    const Color& color);
    // The composite of `pieces` of `image`, or none when it is not steady yet.
    // Gives each upright piece its source rectangle in `image` (from its uv rectangle), drops
    // the pieces that take nothing of it, and returns the screen box of all pieces.
    SDL_Rect PlacePieceSources(const SpriteImage& image);
    SpriteImage CompositeOf(const SpriteImage& image, const std::vector<Piece>& pieces, const SDL_Rect& box,
                            bool prepare);
    void Paint(const Command& command, const SDL_Rect* area);
    // The areas to repaint, above the first `bottom` calls (kept in the bottom layers'
    // picture): false when the whole screen must be.
    bool ChangedAreas(std::vector<SDL_Rect>& areas, std::size_t bottom) const;
    bool EnsureFrameTexture();
    // Keys the frame's layers and counts how long each has been steady; then keeps, drops or
    // composes anew the picture of the bottom layers. Returns how many of the frame's calls
    // it holds (0: none).
    std::size_t KeepBottomLayers();
    void ReleaseRetired();

    SDL_Renderer* renderer_;
    std::unique_ptr<FontLibrary> fonts_;
    SpriteTextures sprites_;
    TextTextures texts_;
    std::vector<ScreenRect> clips_;

    // This frame's calls and their triangles.
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Drawn> previous_;

    std::unordered_map<std::uint64_t, Composite> composites_;
    std::set<std::uint64_t> compositesAskedBefore_, compositesAskedNow_;
    std::vector<SDL_Texture*> retired_;
    long frame_ = 0;

    SDL_Texture* frameTexture_ = nullptr;  // the kept picture
    std::vector<Layer> layers_;            // this frame's
    std::unordered_map<int, LayerHistory> layerHistory_;
    SDL_Texture* bottomTexture_ = nullptr;  // the picture of the steady bottom layers
    std::vector<Layer> bottomLayers_;       // which layers it holds
    bool targets_ = true;                  // the renderer can paint into a texture
    int width_ = 0, height_ = 0;
    SDL_Color clear_{0, 0, 0, 255};
    bool whole_ = true;
    FrameStats stats_;

    // Scratch of the piece analysis.
    std::vector<SDL_FRect> uvPieces_;
    std::vector<Piece> pieces_;
};

}  // namespace host::sdl
