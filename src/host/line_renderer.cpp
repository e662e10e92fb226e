/*
 * Places each point in the world, gives it a width and colour by its rank in the list, and hands
 * them all to AddStrip as one strip.
 */
#include "host/line_renderer.h"

#include "host/strip_builder.h"

namespace host {

namespace {

Color Blend(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount()) return positions[static_cast<std::size_t>(index)];
    return {};
}

void LineRenderer::Draw(DrawList& list) const {
    if (positions.size() < 2) return;
    std::vector<StripPoint> pts;
    pts.reserve(positions.size());
    const std::size_t n = positions.size();
    float z = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Blends by index, not distance: of five points the second gets 1 / 4 = 0.25 wherever it
        // lies. The early return keeps n - 1 above zero.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 w = useWorldSpace ? positions[i] : sceneObject()->LocalToWorld(positions[i]);
        z += w.z;
        pts.push_back({{w.x, w.y}, Lerp(startWidth, endWidth, t) * widthMultiplier, Blend(startColor, endColor, t)});
    }
    // The whole strip has one depth, the mean: z of 1, 2 and 6 gives 3.
    AddStrip(list, *this, z / static_cast<float>(n), pts, texture.name());
}

}  // namespace host
