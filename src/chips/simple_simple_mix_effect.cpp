/*
 * Clears a disc of cells in a single step, then holds for 0.6 s before the shared ending.
 */
#include "chips/simple_simple_mix_effect.h"

#include "audio/audio_assistant.h"
#include "board/field_assistant.h"

host::Task SimpleSimpleMixEffect::MixEffect() {
    co_await Opening(false);
    CenterCell(sx, sy);
    PlayDefaultClip();
    AudioAssistant::Shot("BombCrush");

    const int width = FieldAssistant::width();
    const int height = FieldAssistant::height();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (CheckTarget(x, y)) Crush(x, y);
    Explode(sceneObject()->position(), 5, 30);

    co_await host::WaitSeconds{0.6f};
    co_await Ending(sx, sy);
}

bool SimpleSimpleMixEffect::CheckTarget(int x, int y) const {
    const int dx = x - sx;
    const int dy = y - sy;
    // Squared distances avoid a root: offset (2, 2) gives 8 and is inside, (3, 1) gives 10 and is
    // outside.
    return dx * dx + dy * dy <= 9;
}
