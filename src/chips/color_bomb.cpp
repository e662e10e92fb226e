/*
 * Destroys the chips that share the bomb's colour in two passes over the board, the first drawing
 * lightnings and the second striking. Both passes ask Target afresh, so no chip pointer is kept
 * across the wait between them. The board is held from before the first pass until shortly after
 * the second.
 */
#include "chips/color_bomb.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/bomb_cell.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "chips/lightning.h"

void ColorBomb::OnCreate() {
    ChipKind::OnCreate();
    birth = BombCell::Born(chip.Get(), "ColorBomb", "CreateColorBomb");
}

Chip* ColorBomb::Target(int x, int y, int id) const {
    if (x == sx && y == sy) return nullptr;
    Slot* cell = FieldAssistant::main ? FieldAssistant::main->GetSlot(x, y) : nullptr;
    Chip* c = cell ? cell->GetChip() : nullptr;
    return c && c->id == id ? c : nullptr;
}

host::Task ColorBomb::DestroyChipFunction() {
    Chip* c = chip.Get();
    if (!c || BombCell::StaysOnBoard(c, birth)) co_return;
    host::SceneObject* go = sceneObject();
    const int id = c->id;
    SetMatching(true);
    ChipAnimation::Play(go, "ColorBump");
    AudioAssistant::Shot("ColorBombCrush");
    width = FieldAssistant::width();
    height = FieldAssistant::height();
    // The cell must be noted before ParentRemove cuts the chip's link to its holder; Target needs
    // it later to pass over the bomb's own cell.
    BombCell::Of(c, sx, sy);
    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(sx, sy);
    c->ParentRemove();

    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (Chip* t = Target(x, y, id)) Lightning::CreateLightning(3, go, t->sceneObject(), color);
    co_await host::WaitSeconds{0.3f};

    // Scanned afresh: what entered a cell meanwhile is struck, what left it is not.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (Chip* t = Target(x, y, id)) {
                t->SetScore(1);
                if (FieldAssistant* fa = FieldAssistant::main) {
                    fa->BlockCrush(x, y, true);
                    fa->JellyCrush(x, y);
                }
                t->DestroyChip();
            }

    co_await host::WaitSeconds{0.1f};
    // The board is let go before the clip ends, so chips can move again while the bomb is still
    // drawn.
    SetMatching(false);
    while (ChipAnimation::IsPlaying(go)) co_await host::NextFrame{};
    host::SceneObject::Destroy(go);
}
