#pragma once

#include <cstddef>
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
    // What the grid reads for a cell without a chip: no colour id is this.
    static constexpr int noColour = -0x7fffffff;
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
    class Grid;
    // The same into `found`, reading the board into `grid`: both keep their storage from one
    // look to the next, so a look that finds nothing new allocates nothing.
    static void AnalizAll(const std::vector<SlotForChip*>& holders, Grid& grid, std::vector<Solution>& found);
    // The match through `holder`'s cell on the board with `exchange` made.
    static std::optional<Solution> Analiz(const SlotForChip* holder, const Exchange& exchange);

    // The board read once into a grid, for many questions asked while it stands still: which
    // cells exist, their holders and chips, and whether each chip matches, asked of it once
    // when first needed. The answers are those of the functions above.
    class Grid {
    public:
        Grid();  // reads the current board
        // Reads the board as it stands now, into the storage it already has.
        void Read();
        std::optional<Solution> Analiz(const SlotForChip* holder) const;
        std::optional<Solution> Analiz(const SlotForChip* holder, const Exchange& exchange) const;

        // Whether board cell (x, y), inside the board, exists; its holder and chip.
        bool Look(int x, int y, const SlotForChip*& holder, Chip*& chip) const {
            const std::size_t i = Index(x, y);
            const Cell& c = cells_[i];
            if (!c.exists) return false;
            holder = c.holder;
            chip = c.chip;
            return true;
        }
        // Whether `chip`, found in (x, y) or as the centre of a holder there, matches.
        bool Matches(Chip* chip, int x, int y) const;
        // The match through cell (x, y) for `centre`, which the grid holds there (Holds): every
        // holder of the board as it stands. The answer is Analiz's for a holder there holding it.
        std::optional<Solution> AnalizInPlace(Chip* centre, int x, int y) const;
        // Whether (x, y) lies on the grid and holds `chip` there.
        bool Holds(int x, int y, const Chip* chip) const {
            return x >= 0 && y >= 0 && x < width_ && y < height_ && cells_[Index(x, y)].chip == chip;
        }
        // Whether cell (x, y), on the grid, stands in a row or column of three or more chips of
        // one colour: without one it has no match.
        bool InLine(int x, int y) const { return cells_[Index(x, y)].inLine != 0; }
        // The matches through the cells of `holders`, in that order, into `found`, on the grid
        // read right before (Read), with nothing changed since: AnalizAll's answers.
        void AnalizHolders(const std::vector<SlotForChip*>& holders, std::vector<Solution>& found);

    private:
        // Chips in a row from cell `i` in steps of `step`, at most `count` of them, of colour
        // `id` and matchable; their number and potential.
        void Along(std::size_t i, std::ptrdiff_t step, int count, int id, int& length, int& weight) const;
        std::size_t Index(int x, int y) const {
            return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
        }
        int width_ = 0;
        int height_ = 0;
        // What the grid knows of one cell.
        struct Cell {
            const SlotForChip* holder = nullptr;
            Chip* chip = nullptr;
            int colour = noColour;  // the chip's colour id; noColour without a chip
            std::int8_t exists = 0;
            // Non-zero where the cell stands in a row or column of three or more chips of one
            // colour, matchable or not: a match needs one, so elsewhere there is none to look
            // for. inColumn from its column's run, inRow from its row's.
            std::int8_t inLine = 0;
            mutable std::int8_t match = -1;  // -1 not asked yet, else whether the chip matches
            std::int8_t marked = 0;          // the board's cell grid has a cell here
        };
        static constexpr std::int8_t inColumn = 1;
        static constexpr std::int8_t inRow = 2;
        std::vector<Cell> cells_;
        // What the last full read read from: while the board, its field and the cells and
        // holders stand (CellsVersion), a read only asks the holders for their chips again.
        const void* readBoard_ = nullptr;
        const void* readField_ = nullptr;
        std::uint64_t readCells_ = 0;
        // The columns and rows whose colours changed in this read.
        std::vector<std::uint8_t> columnsChanged_;
        std::vector<std::uint8_t> rowsChanged_;
        // Every cell looked up on the board afresh.
        void ReadAll();
        // Raised by every ReadAll: while it stands, the cells and holders are those it found.
        std::uint64_t fullReads_ = 0;
        // For AnalizHolders, by place in the list of holders last asked about: the grid cell
        // that holder sits in, as its cell's place says (offGrid: asked the long way; noCell:
        // it has no cell and so no match). Kept while the list and the last full read stand.
        static constexpr int offGrid = -1;
        static constexpr int noCell = -2;
        std::vector<const SlotForChip*> placedHolders_;
        std::vector<int> placeOf_;
        std::uint64_t placedAt_ = 0;  // fullReads_ when placed
        void Place(const std::vector<SlotForChip*>& holders);
        // The runs of one column (x) or one row (y) marked afresh.
        void MarkColumn(int x);
        void MarkRow(int y);
        // Whether the chip of cell `i` matches, asked of it once.
        bool MatchesAt(std::size_t i) const;
        // Whether, with `e` made, two chips of colour `id` stand beside cell (x, y) on the grid
        // along its row or its column, matchable or not: without that it has no match.
        bool ColoursLineUp(int x, int y, int id, const Exchange& e) const;
    };
};
