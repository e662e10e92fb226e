#include "game/board_frame.h"

#include "board/field_assistant.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"

void BoardFrame::OnAfterFrame() {
    auto* r = GetBehaviour<host::SpriteRenderer>();
    if (!r) return;
    const FieldAssistant* fa = FieldAssistant::main;
    host::SceneObject* folder = fa ? fa->slotFolder.Get() : nullptr;
    const bool shown = folder && folder->activeInTree() && fa->field && FieldAssistant::width() > 0;
    r->visible = shown;
    if (!shown) return;
    const float cell = fa->slotoffset;
    const float margin = 2 * outset * host::Sprite::kCell;
    r->drawSize = {static_cast<float>(FieldAssistant::width()) * cell + margin,
                   static_cast<float>(FieldAssistant::height()) * cell + margin};
    const host::Vector3 p = folder->position();
    sceneObject()->SetPosition({p.x, p.y, p.z + 1});
    sceneObject()->SetLocalScale(folder->worldScale());
}
