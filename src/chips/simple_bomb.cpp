/*
 * Runs an area bomb's destruction as one timed task. The chip leaves its cell, and 0.1 s later the
 * eight neighbours are hit and nearby chips knocked. Matching is released after another 0.1 s, but
 * the object stays until its clip has finished.
 */
#include "chips/simple_bomb.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/bomb_cell.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "input/animation_assistant.h"

void SimpleBomb::OnCreate() {
    ChipKind::OnCreate();
    birth = BombCell::Born(chip.Get(), "SimpleBomb", "CreateBomb");
}

host::Task SimpleBomb::DestroyChipFunction() {
    Chip* c = chip.Get();
    if (!c || BombCell::StaysOnBoard(c, birth)) co_return;
    host::SceneObject* go = sceneObject();
    SetMatching(true);
    ChipAnimation::Play(go, "SimpleBump");
    AudioAssistant::Shot("BombCrush");
    // The cell is stored before the chip leaves its slot, because all later steps work from sx and
    // sy.
    BombCell::Of(c, sx, sy);
    c->ParentRemove();
    co_await host::WaitSeconds{0.1f};

    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(sx, sy);
    // Clockwise from the cell above.
    const int around[8][2] = {{sx, sy + 1},     {sx + 1, sy + 1}, {sx + 1, sy}, {sx + 1, sy - 1},
                              {sx, sy - 1},     {sx - 1, sy - 1}, {sx - 1, sy}, {sx - 1, sy + 1}};
    // A bomb in a corner has only three neighbours on the board; NeighborMustDie skips positions
    // without a slot.
    for (const auto& cell : around) NeighborMustDie(cell[0], cell[1]);
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(go->position(), 3, 25);

    co_await host::WaitSeconds{0.1f};
    SetMatching(false);
    while (ChipAnimation::IsPlaying(go)) co_await host::NextFrame{};
    host::SceneObject::Destroy(go);
}

void SimpleBomb::NeighborMustDie(int x, int y) {
    FieldAssistant* fa = FieldAssistant::main;
    Slot* cell = fa ? fa->GetSlot(x, y) : nullptr;
    if (!cell) return;
    if (Chip* c = cell->GetChip()) {
        // The score is set first, so that it is in place when the destruction starts.
        c->SetScore(0.5f);
        c->DestroyChip();
    }
    // Blocker and jelly are hit even when the cell holds no chip.
    fa->BlockCrush(x, y, false);
    fa->JellyCrush(x, y);
}
