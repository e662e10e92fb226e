#pragma once

#include <string_view>

#include "host/vector.h"

// The marks, effects and sounds that board pieces leave when they are hit or grow.
class BoardEffects {
public:
    // A copy of the effect template `key` at the world `position`, left to end by itself;
    // nothing when the catalogue is missing or nothing draws (host::Scene::unseen). Only for
    // what the eye alone reads (the crumbs of a broken blocker).
    static void Effect(std::string_view key, const host::Vector3& position);
    // Plays the named board sound at `pitch` on the game's sound player, when there is one.
    static void Sound(std::string_view name, float pitch);
};
