#include "host/headless/null_renderer.h"

#include <algorithm>

namespace host {

void NullRenderer::BeginFrame(int, int, Color) {
    ++frameCount;
    calls.clear();
}

void NullRenderer::DrawGeometry(std::string_view sprite, Vector2, std::span<const ScreenVertex>,
                                std::span<const int>) {
    ++geometryCount;
    if (record) calls.push_back(sprite.empty() ? std::string("flat") : "sprite:" + std::string(sprite));
}

void NullRenderer::DrawText(const TextDraw& text) {
    ++textCount;
    if (record) calls.push_back("text:" + text.text);
}

Vector2 NullRenderer::MeasureText(const TextDraw& text) {
    // Count code points, not bytes, so Cyrillic measures like Latin.
    std::size_t longest = 0, current = 0, lines = 1;
    for (unsigned char c : text.text) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * text.pixelHeight * 0.5f,
            static_cast<float>(lines) * text.pixelHeight};
}

}  // namespace host
