/*
 * Builds a textured band around a polyline. AddStrip filters the points, measures the path, then
 * emits two vertices per kept point, one on each side, and joins each pair to the one before with
 * two triangles. Lengths are summed first because Begin needs the total and u is a fraction of it.
 */
#include "host/strip_builder.h"

#include <cmath>
#include <vector>

#include "host/draw_list.h"
#include "host/drawable.h"

namespace host {

namespace {

Vector2 Normalised(Vector2 v) {
    const float m = v.Magnitude();
    // A near-zero vector gives zero rather than a division by almost nothing; the hairpin test in
    // AddStrip relies on this.
    return m > 1e-6f ? Vector2{v.x / m, v.y / m} : Vector2{0, 0};
}

}  // namespace

void AddStrip(DrawList& list, const Drawable& drawable, float z, std::span<const StripPoint> points,
              std::string_view texture) {
    // Drop repeated points: they have no direction.
    std::vector<StripPoint> p;
    p.reserve(points.size());
    // Each point is compared with the last one kept, and the first of a repeated run supplies the
    // width and colour.
    for (const StripPoint& s : points)
        if (p.empty() || (s.position - p.back().position).Magnitude() > 1e-5f) p.push_back(s);
    // Leaves before Begin, so a path with no length opens no item.
    if (p.size() < 2) return;

    float total = 0;
    std::vector<float> along(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) {
        total += (p[i].position - p[i - 1].position).Magnitude();
        along[i] = total;
    }
    float maxWidth = 0;
    for (const StripPoint& s : p) maxWidth = std::max(maxWidth, s.width);
    list.Begin(drawable, z, texture, {total, maxWidth});
    const Color tint = drawable.color;
    std::uint32_t prevA = 0, prevB = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 in = i > 0 ? Normalised(p[i].position - p[i - 1].position) : Vector2{};
        const Vector2 out = i + 1 < p.size() ? Normalised(p[i + 1].position - p[i].position) : Vector2{};
        Vector2 dir = Normalised(in + out);
        // Opposite directions cancel to zero, and a unit or zero length is told apart by 0.5; the
        // band then follows one segment.
        if (dir.Magnitude() < 0.5f) dir = i + 1 < p.size() ? out : in;  // a hairpin turn
        Vector2 normal{-dir.y, dir.x};
        // Keep the band's width across a bend (a mitre), within reason at sharp corners.
        const Vector2 seg = i + 1 < p.size() ? out : in;
        const float cosHalf = std::fabs(normal.x * -seg.y + normal.y * seg.x);
        // A right-angle bend has cosHalf near 0.707, widening the half width about 1.41 times; the
        // cap is about 2.86.
        const float miter = cosHalf > 0.35f ? 1.0f / cosHalf : 1.0f / 0.35f;
        const float half = p[i].width * 0.5f * miter;
        Color c = p[i].color;
        c.r *= tint.r;
        c.g *= tint.g;
        c.b *= tint.b;
        c.a *= tint.a;
        const float u = total > 0 ? along[i] / total : 0;
        const std::uint32_t a = list.Vertex({p[i].position + normal * half, c, {u, 0}});
        const std::uint32_t b = list.Vertex({p[i].position - normal * half, c, {u, 1}});
        if (i > 0) {
            list.Triangle(prevA, a, b);
            list.Triangle(prevA, b, prevB);
        }
        prevA = a;
        prevB = b;
    }
}

}  // namespace host
