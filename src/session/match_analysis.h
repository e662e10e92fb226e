#pragma once

#include <optional>

#include "session/solution.h"

class SlotForChip;

// The match question asked of one cell: does the chip held there stand in a straight run of at
// least three matchable chips of its colour along its row, its column or both? Reads the board and
// changes nothing. Walls and blockers do not break a run; a missing cell, an empty cell, another
// colour or an unmatchable chip does.
class MatchAnalysis {
public:
    // The match through `holder`'s cell, or none when the holder is missing, empty, its chip is not
    // matchable, or neither axis has two further chips. `SlotForChip::MatchAnaliz` answers with it.
    static std::optional<Solution> Analiz(const SlotForChip* holder);
};
