/*
 * Queues one world-space text, sized by the object's vertical scale.
 */
#include "host/text_mesh.h"

#include <cmath>

#include "host/draw_list.h"

namespace host {

void TextMesh::Draw(DrawList& list) const {
    if (text.empty() || color.a <= 0) return;
    const SceneObject* go = sceneObject();
    const Vector3 p = go->position();
    WorldText t;
    t.text = text;
    t.anchor = {p.x, p.y};
    // A negative scale still draws: 0.3 at -2 gives 0.6.
    t.height = characterSize * std::fabs(go->worldScale().y);
    if (t.height <= 0) return;
    t.alignment = alignment;
    t.color = color;
    t.outlineColor = outlineColor;
    // The outline fades with the text: 0.6 at alpha 0.5 becomes 0.3.
    t.outlineColor.a *= color.a;
    t.outline = outline;
    t.bold = bold;
    list.Text(*this, p.z, std::move(t));
}

}  // namespace host
