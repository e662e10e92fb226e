#include "game/board_frame.h"

#include <bit>
#include <cstdint>

#include "board/field.h"
#include "board/field_assistant.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"

namespace {

bool SameBits(const host::Vector3& a, const host::Vector3& b) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

}  // namespace

void BoardFrame::OnAfterFrame() {
    // Only drawing reads the frame (nothing in the game looks for it or where it stands):
    // where nothing draws, it leaves the passes.
    if (host::Scene::unseen()) {
        SleepFrames();
        return;
    }
    auto* r = GetBehaviour<host::SpriteRenderer>();
    if (!r) return;
    const FieldAssistant* fa = FieldAssistant::main;
    host::SceneObject* folder = fa ? fa->slotFolder.Get() : nullptr;
    const Field* field = fa ? fa->field.get() : nullptr;
    const bool shown = folder && folder->activeInTree() && field && field->width > 0;
    r->visible = shown;
    if (!shown) return;
    const float cell = fa->slotoffset;
    const float margin = 2 * outset * host::Sprite::kCell;
    r->drawSize = {static_cast<float>(field->width) * cell + margin, static_cast<float>(field->height) * cell + margin};
    const host::Vector3 p = folder->position();
    const host::Vector3 at{p.x, p.y, p.z + 1};
    host::SceneObject* go = sceneObject();
    // A frame at the top of the scene that already stands there has nothing to move.
    if (go->parent() || !SameBits(go->localPosition(), at)) go->SetPosition(at);
    if (const host::Vector3 scale = folder->worldScale(); !SameBits(go->localScale(), scale)) go->SetLocalScale(scale);
}
