/*
 * Turns a sprite into triangles in a DrawList. Size picks the local size, the pivot places its
 * edges around the object's origin, and LocalToWorld carries the corners into the world. Draw then
 * emits either a 4 by 4 vertex grid for nine-slice art or a single quad. In both paths Begin opens
 * the item before its geometry is added.
 */
#include "host/sprite_renderer.h"

#include <algorithm>

#include "host/draw_list.h"

namespace host {

Vector2 SpriteRenderer::Size() const {
    // Both sides must be positive: {2, 0} falls back to the sprite's own size on both axes.
    if (drawSize.x > 0 && drawSize.y > 0) return drawSize;
    return sprite.size();
}

void SpriteRenderer::Draw(DrawList& list) const {
    if (sprite.empty() || color.a <= 0) return;
    const SpriteAsset* a = sprite.asset();
    const Vector2 s = Size();
    // The pivot is a fraction of the size, from the bottom left: pivot (0.5, 0) at size 2 by 4
    // gives left -1, right 1, bottom 0, top 4.
    const float px = a ? a->pivotX : 0.5f, py = a ? a->pivotY : 0.5f;
    const float left = -px * s.x, right = (1 - px) * s.x;
    const float bottom = -py * s.y, top = (1 - py) * s.y;
    const SceneObject* go = sceneObject();
    // Without a border or pixel dimensions to divide by, sliced art is drawn as the plain quad
    // below.
    if (sliced && a && a->nineSlice > 0 && a->pixelWidth > 0 && a->pixelHeight > 0) {
        // Corners keep the size they have at the art's own scale; edges and middle stretch.
        const float bx = std::min(a->nineSlice * a->width / static_cast<float>(a->pixelWidth), s.x * 0.5f);
        // Capped at half the drawn size so that opposite borders meet instead of crossing: a 0.25
        // border on a side of 0.4 becomes 0.2.
        const float by = std::min(a->nineSlice * a->height / static_cast<float>(a->pixelHeight), s.y * 0.5f);
        const float bu = a->nineSlice / static_cast<float>(a->pixelWidth);
        const float bv = a->nineSlice / static_cast<float>(a->pixelHeight);
        const float xs[4] = {left, left + bx, right - bx, right};
        const float ys[4] = {top, top - by, bottom + by, bottom};
        float us[4] = {0, bu, 1 - bu, 1};
        float vs[4] = {0, bv, 1 - bv, 1};
        // Only the texture coordinates flip, so the outline stays put even with an off-centre
        // pivot.
        if (flipX) for (float& u : us) u = 1 - u;
        if (flipY) for (float& v : vs) v = 1 - v;
        // The art is shown at its own scale in the corners: rasterise it for that.
        const Vector3 o = go->LocalToWorld({0, 0, 0});
        const Vector3 ox = go->LocalToWorld({a->width, 0, 0});
        const Vector3 oy = go->LocalToWorld({0, a->height, 0});
        list.Begin(*this, go->position().z, sprite.name(), {Vector3::Distance(o, ox), Vector3::Distance(o, oy)});
        std::uint32_t idx[4][4];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // The offset is added after the transform, so the object's turn and scale leave it
                // alone.
                const Vector3 w = go->LocalToWorld({xs[i], ys[j], 0}) + drawOffset;
                idx[j][i] = list.Vertex({{w.x, w.y}, color, {us[i], vs[j]}});
            }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                list.Triangle(idx[j][i], idx[j][i + 1], idx[j + 1][i + 1]);
                list.Triangle(idx[j][i], idx[j + 1][i + 1], idx[j + 1][i]);
            }
        return;
    }
    const Vector3 tl = go->LocalToWorld({left, top, 0}) + drawOffset;
    const Vector3 tr = go->LocalToWorld({right, top, 0}) + drawOffset;
    const Vector3 br = go->LocalToWorld({right, bottom, 0}) + drawOffset;
    const Vector3 bl = go->LocalToWorld({left, bottom, 0}) + drawOffset;
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vector2 extent{Vector3::Distance(tl, tr), Vector3::Distance(tl, bl)};
    list.Begin(*this, go->position().z, sprite.name(), extent);
    list.Quad({{tl.x, tl.y}, color, {u0, v0}}, {{tr.x, tr.y}, color, {u1, v0}},
              {{br.x, br.y}, color, {u1, v1}}, {{bl.x, bl.y}, color, {u0, v1}});
}

}  // namespace host
