#pragma once

#include <optional>

#include "session/solution.h"

// One swap of two neighbouring chips that would have an effect: it makes a match, or it brings
// two special chips together. `to` is the right-hand neighbour of `from` for a swap along a row
// and the upper one for a swap along a column.
struct Move {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    // The better of the matches the swap would make; none for two special chips that make none.
    std::optional<Solution> solution;
    // Sum of the potentials of both cells' matches after the swap; 0 when neither matches.
    int potencial = 0;
};
