#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/vector.h"

namespace host {

// A rectangle in screen pixels, (x, y) its top left corner, y growing downwards.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// A corner of a triangle on the screen.
struct ScreenVertex {
    Vector2 position;  // pixels
    Color color;
    Vector2 uv;        // (0, 0) top left of the texture
};

// A line or block of text on the screen.
struct TextDraw {
    std::string text;       // UTF-8
    Vector2 position;       // pixels
    float pixelHeight = 24; // height of one line
    Vector2 alignment{0, 0};  // where the text box sits on `position`: (0, 0) its top left
                              // corner, (0.5, 0.5) its centre, (1, 1) its bottom right
    Color color;
    bool bold = false;
    float maxWidth = 0;     // wrap at this width in pixels; 0: one line per "\n"
    int align = 0;          // lines within the box: -1 left, 0 centre, 1 right
    Color outlineColor{0, 0, 0, 0};
    float outline = 0;      // pixels
};

// The drawing back end: paints triangles, art and text onto the frame in screen pixels. The
// window has the SDL one; headless runs use the null one, which paints nothing but counts.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame of `width` x `height` pixels cleared to `clear`.
    virtual void BeginFrame(int width, int height, Color clear) = 0;
    // Triangles (`indices` into `vertices`, three a triangle) textured with the sprite of that
    // name, or flat when `sprite` is empty. `texturePixels` is the size in pixels that the
    // whole drawing covers on the screen: the back end rasterises the art to suit it.
    virtual void DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    // The size in pixels that DrawText would cover.
    virtual Vector2 MeasureText(const TextDraw& text) = 0;
    // Limits drawing to `rect` until PopClip (clips nest by intersection).
    virtual void PushClip(const ScreenRect& rect) = 0;
    virtual void PopClip() = 0;
    virtual void EndFrame() = 0;

    // Marks the start of a layer of the picture: the calls up to the next mark belong to it (a
    // sorting layer of the world, one painter of the interface); `id` tells the layers of a
    // frame apart. A back end may keep the picture of bottom layers that stay unchanged.
    virtual void BeginLayer(int /*id*/) {}

    // Whether PrepareGeometry does anything (the null back end prepares nothing).
    virtual bool Prepares() const { return false; }
    // Readies what DrawGeometry would need for this drawing (the art rasterised at that size)
    // without drawing it, so a level's first frame does not wait for its art.
    virtual void PrepareGeometry(std::string_view /*sprite*/, Vector2 /*texturePixels*/,
                                 std::span<const ScreenVertex> /*vertices*/, std::span<const int> /*indices*/) {}

    // Helpers over DrawGeometry.
    void FillRect(const ScreenRect& rect, const Color& color);
    // The sprite stretched over `rect`, turned `degrees` clockwise about its centre.
    void DrawSprite(std::string_view sprite, const ScreenRect& rect, const Color& color, float degrees = 0);
    // Nine-slice art (a panel, a button) stretched over `rect`, its corners `border` pixels.
    void DrawSpriteSliced(std::string_view sprite, const ScreenRect& rect, float border, const Color& color);

    // The installed back end; the null one until another is installed.
    static Renderer& Current();
    // Installs `renderer` (nullptr: back to the null one).
    static void Install(std::unique_ptr<Renderer> renderer);
};

}  // namespace host
