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
    // Every character half a line high wide, code points rather than bytes so that Cyrillic
    // measures like Latin; with a wrap width, each paragraph takes as many lines as it fills.
    const float charWidth = text.pixelHeight * 0.5f;
    float widest = 0;
    std::size_t lines = 0, current = 0;
    const auto endParagraph = [&] {
        float width = static_cast<float>(current) * charWidth;
        std::size_t taken = 1;
        if (text.maxWidth > 0 && width > text.maxWidth) {
            const auto perLine = static_cast<std::size_t>(std::max(1.0f, text.maxWidth / charWidth));
            taken = (current + perLine - 1) / perLine;
            width = static_cast<float>(std::min(current, perLine)) * charWidth;
        }
        widest = std::max(widest, width);
        lines += taken;
        current = 0;
    };
    for (unsigned char c : text.text) {
        if (c == '\n') endParagraph();
        else if ((c & 0xC0) != 0x80) ++current;
    }
    endParagraph();
    return {widest, static_cast<float>(lines) * text.pixelHeight};
}

}  // namespace host
