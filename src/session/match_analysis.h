#pragma once

#include <optional>
#include <vector>

#include "session/solution.h"

class Chip;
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

    // Two holders read as if they held each other's chip: a swap being tried. Only for a board
    // on which nothing falls, where whether a chip matches does not depend on its holder.
    struct Exchange {
        const SlotForChip* a = nullptr;
        const SlotForChip* b = nullptr;
        Chip* chipOfA = nullptr;  // what `a` holds now, read in `b`
        Chip* chipOfB = nullptr;
        Chip* ChipIn(const SlotForChip* holder) const;
    };
    // The matches through the cells of `holders`, in that order, as Analiz finds them one by
    // one; the board is read into a grid once for them all.
    static std::vector<Solution> AnalizAll(const std::vector<SlotForChip*>& holders);
    // The match through `holder`'s cell on the board with `exchange` made.
    static std::optional<Solution> Analiz(const SlotForChip* holder, const Exchange& exchange);
};
