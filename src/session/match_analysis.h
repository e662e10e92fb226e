#pragma once

#include <cstdint>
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

    // The board read once into a grid, for many questions asked while it stands still: which
    // cells exist, their holders and chips, and whether each chip matches, asked of it once
    // when first needed. The answers are those of the functions above.
    class Grid {
    public:
        Grid();  // reads the current board
        std::optional<Solution> Analiz(const SlotForChip* holder) const;
        std::optional<Solution> Analiz(const SlotForChip* holder, const Exchange& exchange) const;

        // Whether board cell (x, y), inside the board, exists; its holder and chip.
        bool Look(int x, int y, const SlotForChip*& holder, Chip*& chip) const {
            const std::size_t i = Index(x, y);
            if (!cell_[i]) return false;
            holder = holders_[i];
            chip = chips_[i];
            return true;
        }
        // Whether `chip`, found in (x, y) or as the centre of a holder there, matches.
        bool Matches(Chip* chip, int x, int y) const;

    private:
        std::size_t Index(int x, int y) const {
            return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
        }
        int width_ = 0;
        int height_ = 0;
        std::vector<const SlotForChip*> holders_;
        std::vector<Chip*> chips_;
        std::vector<std::int8_t> cell_;           // 0 no cell, 1 a cell
        mutable std::vector<std::int8_t> match_;  // -1 not asked yet, else the answer
    };
};
