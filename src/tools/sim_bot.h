#pragma once

#include <optional>
#include <vector>

#include "session/move.h"
#include "tools/sim_options.h"

// The simulated player's choice of a swap among the moves the board offers.
class SimBot {
public:
    // The move `kind` plays among `moves`; none when the list is empty. Chance comes from the
    // game's random numbers, so a seeded play replays the same choices.
    static std::optional<Move> Choose(SimBotKind kind, const std::vector<Move>& moves);
};
