/*
 * Runs a cross bomb's destruction as one timed task. The chip leaves its cell first, and after 0.3
 * s the row and column are crushed and nearby chips knocked. Matching is released 0.1 s later,
 * while the object lives on until its clip ends.
 */
#include "chips/cross_bomb.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "chips/bomb_cell.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "input/animation_assistant.h"

void CrossBomb::OnCreate() {
    ChipKind::OnCreate();
    birth = BombCell::Born(chip.Get(), "CrossBomb", "CreateCrossBomb");
}

host::Task CrossBomb::DestroyChipFunction() {
    Chip* c = chip.Get();
    // This exit comes before matching is held, so a bomb that stays leaves no hold behind.
    if (!c || BombCell::StaysOnBoard(c, birth)) co_return;
    host::SceneObject* go = sceneObject();
    SetMatching(true);
    ChipAnimation::Play(go, "CrossBump");
    AudioAssistant::Shot("CrossBombCrush");
    BombCell::Of(c, sx, sy);
    c->ParentRemove();
    co_await host::WaitSeconds{0.3f};

    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(sx, sy);
    const int width = FieldAssistant::width();
    const int height = FieldAssistant::height();
    // Both loops skip the bomb's own cell: a 9 by 9 board gives 8 + 8 = 16 crushed cells.
    for (int x = 0; x < width; ++x)
        if (x != sx) BombCell::Crush(x, sy);
    for (int y = 0; y < height; ++y)
        if (y != sy) BombCell::Crush(sx, y);
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(go->position(), 5, 10);

    co_await host::WaitSeconds{0.1f};
    SetMatching(false);
    while (ChipAnimation::IsPlaying(go)) co_await host::NextFrame{};
    host::SceneObject::Destroy(go);
    // Its own cell's blocker is hit only now, once, and its jelly a second time.
    if (FieldAssistant* fa = FieldAssistant::main) {
        fa->BlockCrush(sx, sy, false);
        fa->JellyCrush(sx, sy);
    }
}
