#pragma once

#include <string_view>

#include "host/renderer.h"

// Drawing helpers shared by the level display and the result pages: the game's panel, text
// with its outline, and a button.
namespace HudPaint {

inline constexpr host::Color white{1, 1, 1, 1};
inline constexpr host::Color caption{1.0f, 0.88f, 0.45f, 1};
inline constexpr host::Color ink{0.16f, 0.06f, 0.28f, 1};

// The panel art stretched over `rect`.
void Panel(host::Renderer& r, const host::ScreenRect& rect, float u);
// One line (or, with `maxWidth`, a wrapped block) of outlined text centred on (x, y).
void Text(host::Renderer& r, std::string_view text, float x, float y, float height, const host::Color& color,
          bool bold = true, float maxWidth = 0);
// A button of `art` ("button_green", ...) with an icon and a label; `pressed` darkens it.
void Button(host::Renderer& r, const host::ScreenRect& rect, std::string_view art, std::string_view icon,
            std::string_view label, float u, bool pressed);

}  // namespace HudPaint
