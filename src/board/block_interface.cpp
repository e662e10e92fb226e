#include "board/block_interface.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "session/session_assistant.h"

int BlockInterface::CurrentEvent() { return SessionAssistant::main ? SessionAssistant::main->eventCount : 0; }

void BlockInterface::Remove(int code) {
    if (Slot* s = slot.Get()) {
        s->gravity = true;
        SlotGravity::BoardChanged();
        // The cell must read empty before the shading walk, or a freed generator cell would
        // still count as blocked and leave its column in shadow.
        if (s->GetBlock() == this) s->SetBlock(nullptr);
        FieldAssistant::SetBlockCode(s->x, s->y, code);
    }
    SlotGravity::Reshading();
    host::SceneObject::Destroy(sceneObject());
}
