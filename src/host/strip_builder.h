#pragma once

#include <span>
#include <string_view>

#include "host/vector.h"

namespace host {

class DrawList;
class Drawable;

// One point of a ribbon: where it runs, how wide it is there and its colour.
struct StripPoint {
    Vector2 position;
    float width = 0.1f;
    Color color;
};

// Adds a ribbon through `points` to `list` as one item of `drawable`: a band of the given
// widths around the polyline, its texture (if any) stretched once along its length.
void AddStrip(DrawList& list, const Drawable& drawable, float z, std::span<const StripPoint> points,
              std::string_view texture);

}  // namespace host
