#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "host/renderer.h"
#include "host/sdl/font_library.h"
#include "host/sdl/sprite_textures.h"
#include "host/sdl/text_textures.h"

namespace host::sdl {

// The drawing back end over an SDL renderer: art from SVG rasterised to the size it is
// shown, triangles through SDL_RenderGeometry, text through SDL_ttf.
class SdlRenderer : public Renderer {
public:
    // `renderer` stays owned by the caller and must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontLibrary> fonts);

    void BeginFrame(int width, int height, Color clear) override;
    void DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(const TextDraw& text) override;
    Vector2 MeasureText(const TextDraw& text) override;
    void PushClip(const ScreenRect& rect) override;
    void PopClip() override;
    void EndFrame() override;

    SpriteTextures& sprites() { return sprites_; }

private:
    void ApplyClip();
    // Draws quads that are upright rectangles as plain texture copies; false (nothing
    // drawn) when any quad is turned, sheared or shaded unevenly.
    bool DrawAsRectangles(SDL_Texture* texture, std::span<const ScreenVertex> vertices, std::span<const int> indices);

    SDL_Renderer* renderer_;
    std::unique_ptr<FontLibrary> fonts_;
    SpriteTextures sprites_;
    TextTextures texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<ScreenRect> clips_;
};

}  // namespace host::sdl
