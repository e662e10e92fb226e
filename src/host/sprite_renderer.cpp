#include "host/sprite_renderer.h"

#include "host/draw_list.h"

namespace host {

Vector2 SpriteRenderer::Size() const {
    if (drawSize.x > 0 && drawSize.y > 0) return drawSize;
    return sprite.size();
}

void SpriteRenderer::Draw(DrawList& list) const {
    if (sprite.empty() || color.a <= 0) return;
    const SpriteAsset* a = sprite.asset();
    const Vector2 s = Size();
    const float px = a ? a->pivotX : 0.5f, py = a ? a->pivotY : 0.5f;
    const float left = -px * s.x, right = (1 - px) * s.x;
    const float bottom = -py * s.y, top = (1 - py) * s.y;
    const GameObject* go = gameObject();
    const Vector3 tl = go->TransformPoint({left, top, 0});
    const Vector3 tr = go->TransformPoint({right, top, 0});
    const Vector3 br = go->TransformPoint({right, bottom, 0});
    const Vector3 bl = go->TransformPoint({left, bottom, 0});
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vector2 extent{Vector3::Distance(tl, tr), Vector3::Distance(tl, bl)};
    list.Begin(*this, go->position().z, sprite.name(), extent);
    list.Quad({{tl.x, tl.y}, color, {u0, v0}}, {{tr.x, tr.y}, color, {u1, v0}},
              {{br.x, br.y}, color, {u1, v1}}, {{bl.x, bl.y}, color, {u0, v1}});
}

}  // namespace host
