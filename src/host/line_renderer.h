#pragma once

#include <vector>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// Draws a ribbon through a list of points: widths and colours blend from the first point
// to the last. Points are world positions, or local to the object without useWorldSpace.
class LineRenderer : public Cloneable<LineRenderer, Drawable> {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    // Optional art stretched along the line (a glow, say); none draws flat colour.
    Sprite texture;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the point list; new points sit at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    // Sets both ends' colours.
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    void Draw(DrawList& list) const override;
};

}  // namespace host
