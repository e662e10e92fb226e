/*
 * Turns a wall's position into a cut side on each of its two cells, or destroys its object when
 * either is missing.
 */
#include "board/wall.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"

void Wall::Initialize() {
    FieldAssistant* fa = FieldAssistant::main;
    // With x = 4 and y = 3 the second cell is (4, 4) when h is set, otherwise (5, 3).
    const int x2 = h ? x : x + 1;
    const int y2 = h ? y + 1 : y;
    Slot* a = nullptr;
    Slot* b = nullptr;
    if (fa && fa->field && fa->field->GetSlot(x, y) && fa->field->GetSlot(x2, y2)) {
        a = fa->GetSlot(x, y);
        b = fa->GetSlot(x2, y2);
    }
    if (!a || !b) {
        host::SceneObject::Destroy(sceneObject());
        return;
    }
    if (h) {
        b->SetWall(Side::Bottom);
        a->SetWall(Side::Top);
    } else {
        b->SetWall(Side::Left);
        a->SetWall(Side::Right);
    }
}
