/*
 * Plays the mix of two cross bombs as a wave running outwards from a centre cell. The centre is
 * fixed once after the opening, and both the rings and the line test measure from it. The eleven
 * rings take 0.55 s in all, before the closing wait and the shared ending.
 */
#include "chips/cross_cross_mix_effect.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"

host::Task CrossCrossMixEffect::MixEffect() {
    co_await Opening(false);
    CenterCell(sx, sy);
    PlayDefaultClip();
    AudioAssistant::Shot("CrossBombCrush");
    co_await host::WaitSeconds{0.3f};

    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(sx, sy);
    for (int i = 1; i <= 11; ++i) {
        const int ring[8][2] = {{sx + i, sy + i}, {sx + i, sy},     {sx + i, sy - i}, {sx, sy + i},
                                {sx, sy - i},     {sx - i, sy + i}, {sx - i, sy},     {sx - i, sy - i}};
        for (const auto& cell : ring)
            if (CheckTarget(cell[0], cell[1])) Crush(cell[0], cell[1]);
        co_await host::WaitSeconds{0.05f};
    }
    co_await host::WaitSeconds{0.2f};
    co_await Ending(sx, sy);
}

bool CrossCrossMixEffect::CheckTarget(int x, int y) const {
    // Equal differences or sums mean a shared diagonal: with centre (4, 4), cell (6, 2) passes
    // because 6 + 2 = 4 + 4.
    return x == sx || y == sy || x - y == sx - sy || x + y == sx + sy;
}
