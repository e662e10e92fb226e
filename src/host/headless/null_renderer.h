#pragma once

#include <string>
#include <vector>

#include "host/renderer.h"

namespace host {

// The back end of headless runs: paints nothing. It keeps a count of what it was asked to
// draw, and (when `record` is set) the sprite or text of each call in order, for tests.
class NullRenderer : public Renderer {
public:
    bool record = false;
    std::vector<std::string> calls;  // "sprite:NAME", "flat", "text:TEXT"
    int geometryCount = 0;
    int textCount = 0;
    int frameCount = 0;

    void BeginFrame(int width, int height, Color clear) override;
    void DrawGeometry(std::string_view sprite, Vector2 texturePixels, std::span<const ScreenVertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(const TextDraw& text) override;
    // An estimate: every letter half a line high wide.
    Vector2 MeasureText(const TextDraw& text) override;
    void PushClip(const ScreenRect&) override {}
    void PopClip() override {}
    void EndFrame() override {}
};

}  // namespace host
