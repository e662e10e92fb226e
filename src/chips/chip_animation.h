#pragma once

#include <string_view>

#include "host/object.h"

class Chip;

// What chips ask of the animation side of the game: the player's swap, the score bubble, the
// chip's own animation clips and its drawing layer. Each request does nothing where the scene
// has no such part (a board assembled without animations, tests).
class ChipAnimation {
public:
    // Hands a swap request of `a` with `b` to the swap routine.
    static void SwapTwoItem(Chip* a, Chip* b);
    // Shows `score` points at `trans` in the colour of colour index `id`.
    static void ShowScore(int score, host::SceneObject* trans, int id);

    // The named clip of the object's animation: play from the start, stop, whether it plays,
    // its time within the current cycle (time modulo length) and a rewind to time 0.
    static void Play(host::SceneObject* go, std::string_view clip);
    static void Stop(host::SceneObject* go, std::string_view clip);
    static bool IsPlaying(host::SceneObject* go);
    static float CycleTime(host::SceneObject* go, std::string_view clip);
    static void Rewind(host::SceneObject* go, std::string_view clip);

    // Draws the chip above the board: its sprite renderer and, with `children`, the sorting
    // behaviour among its children move to the layer "Foreground".
    static void BringToForeground(host::SceneObject* go, bool children);
};
