#include "chips/simple_cross_mix_effect.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"

host::Task SimpleCrossMixEffect::MixEffect() {
    co_await Opening(false);
    int sx = -1;
    int sy = -1;
    CenterCell(sx, sy);
    PlayDefaultClip();
    AudioAssistant::Shot("CrossBombCrush");
    co_await host::WaitSeconds{0.3f};

    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(sx, sy);
    for (int i = 1; i <= 11; ++i) {
        // The row band to both sides, then the column band up and down; in ring 1 the band
        // corners next to the centre are crushed by both.
        const int band[12][2] = {{sx + i, sy + 1}, {sx + i, sy}, {sx + i, sy - 1}, {sx - i, sy + 1},
                                 {sx - i, sy},     {sx - i, sy - 1}, {sx - 1, sy + i}, {sx, sy + i},
                                 {sx + 1, sy + i}, {sx - 1, sy - i}, {sx, sy - i},     {sx + 1, sy - i}};
        for (const auto& cell : band) Crush(cell[0], cell[1]);
        Wave(sx + i, sy);
        Wave(sx - i, sy);
        Wave(sx, sy + i);
        Wave(sx, sy - i);
        co_await host::WaitSeconds{0.05f};
    }
    co_await host::WaitSeconds{0.1f};
    co_await Ending(sx, sy);
}

void SimpleCrossMixEffect::Wave(int x, int y) {
    Slot* cell = FieldAssistant::main ? FieldAssistant::main->GetSlot(x, y) : nullptr;
    if (cell) Explode(cell->sceneObject()->position(), 3, 10);
}
