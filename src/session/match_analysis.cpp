#include "session/match_analysis.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/cells_version.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"

namespace {

struct Run {
    int length = 0;
    int weight = 0;
};

// The board as it stands.
struct AsItStands {
    Chip* ChipIn(const SlotForChip* holder) const { return holder ? holder->GetChip() : nullptr; }
    // Whether board cell (x, y) exists; `chip` is what it holds.
    bool Look(const FieldAssistant& board, int x, int y, Chip*& chip) const {
        Slot* cell = board.GetSlot(x, y);
        if (!cell) return false;
        chip = ChipIn(cell->slotForChip.Get());
        return true;
    }
    bool Matches(Chip* chip, int, int) const { return chip->IsMatcheble(); }
};

// The board with two holders read as exchanged.
struct Exchanged : AsItStands {
    const MatchAnalysis::Exchange& e;
    explicit Exchanged(const MatchAnalysis::Exchange& exchange) : e(exchange) {}
    Chip* ChipIn(const SlotForChip* holder) const { return e.ChipIn(holder); }
    bool Look(const FieldAssistant& board, int x, int y, Chip*& chip) const {
        Slot* cell = board.GetSlot(x, y);
        if (!cell) return false;
        chip = ChipIn(cell->slotForChip.Get());
        return true;
    }
};

// The board read into a grid.
struct OnGrid {
    const MatchAnalysis::Grid& grid;
    Chip* ChipIn(const SlotForChip* holder) const { return holder ? holder->GetChip() : nullptr; }
    bool Look(const FieldAssistant&, int x, int y, Chip*& chip) const {
        const SlotForChip* holder = nullptr;
        return grid.Look(x, y, holder, chip);
    }
    bool Matches(Chip* chip, int x, int y) const { return grid.Matches(chip, x, y); }
};

// The grid with two holders read as exchanged.
struct OnGridExchanged {
    const MatchAnalysis::Grid& grid;
    const MatchAnalysis::Exchange& e;
    Chip* ChipIn(const SlotForChip* holder) const { return e.ChipIn(holder); }
    bool Look(const FieldAssistant&, int x, int y, Chip*& chip) const {
        const SlotForChip* holder = nullptr;
        if (!grid.Look(x, y, holder, chip)) return false;
        if (!holder) return true;
        if (holder == e.a) chip = e.chipOfB;
        else if (holder == e.b) chip = e.chipOfA;
        return true;
    }
    bool Matches(Chip* chip, int x, int y) const { return grid.Matches(chip, x, y); }
};

// Walks from (x, y) in steps of (dx, dy) while the cells hold matchable chips of colour `id`.
// Cells are found by grid position; a hole, an empty cell, another colour or an unmatchable
// chip ends the walk, and nothing beyond it is looked at.
template <class Board>
Run Walk(const FieldAssistant& board, const Board& chips, int x, int y, int dx, int dy, int id, int width, int height) {
    Run run;
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < width && cy >= 0 && cy < height; cx += dx, cy += dy) {
        Chip* other = nullptr;
        if (!chips.Look(board, cx, cy, other)) break;
        if (!other || other->id != id || !chips.Matches(other, cx, cy)) break;
        run.length += 1;
        run.weight += other->GetPotencial();
    }
    return run;
}

// The record of a match through (x, y) from the runs on its four sides, or none when neither
// axis has two further chips.
std::optional<Solution> Record(int x, int y, int id, int centreWeight, const Run& posH, const Run& negH,
                               const Run& posV, const Run& negV) {
    const int hcount = negH.length + posH.length;
    const int vcount = negV.length + posV.length;
    Solution s;
    s.h = hcount >= 2;
    s.v = vcount >= 2;
    s.x = x;
    s.y = y;
    s.id = id;
    s.count = 1 + (s.v ? vcount : 0) + (s.h ? hcount : 0);
    s.posV = posV.length;
    s.negV = negV.length;
    s.posH = posH.length;
    s.negH = negH.length;
    s.potencial = centreWeight + (s.v ? posV.weight + negV.weight : 0) + (s.h ? posH.weight + negH.weight : 0);
    return s;
}

template <class Board>
std::optional<Solution> AnalizOn(const Board& chips, const SlotForChip* holder) {
    if (!holder) return std::nullopt;
    Chip* centre = chips.ChipIn(holder);
    if (!centre || centre->id < 0) return std::nullopt;  // a chip without a colour never matches
    const Slot* cell = holder->slot.Get();
    const FieldAssistant* board = FieldAssistant::main;
    if (!cell || !board || !board->field) return std::nullopt;

    const int width = board->field->width;
    const int height = board->field->height;
    const int x = cell->x;
    const int y = cell->y;
    const int id = centre->id;

    const Run posH = Walk(*board, chips, x, y, 1, 0, id, width, height);
    const Run negH = Walk(*board, chips, x, y, -1, 0, id, width, height);
    const Run posV = Walk(*board, chips, x, y, 0, 1, id, width, height);
    const Run negV = Walk(*board, chips, x, y, 0, -1, id, width, height);

    if (negH.length + posH.length < 2 && negV.length + posV.length < 2) return std::nullopt;
    // Asked last, as most cells have no run at all: nothing here changes the board, so the order
    // of the questions does not change the answer.
    if (!chips.Matches(centre, x, y)) return std::nullopt;
    return Record(x, y, id, centre->GetPotencial(), posH, negH, posV, negV);
}

}  // namespace

std::optional<Solution> MatchAnalysis::Analiz(const SlotForChip* holder) { return AnalizOn(AsItStands{}, holder); }

Chip* MatchAnalysis::Exchange::ChipIn(const SlotForChip* holder) const {
    if (!holder) return nullptr;
    if (holder == a) return chipOfB;
    if (holder == b) return chipOfA;
    return holder ? holder->GetChip() : nullptr;
}

std::optional<Solution> MatchAnalysis::Analiz(const SlotForChip* holder, const Exchange& exchange) {
    return AnalizOn(Exchanged(exchange), holder);
}

std::vector<Solution> MatchAnalysis::AnalizAll(const std::vector<SlotForChip*>& holders) {
    std::vector<Solution> found;
    Grid grid;
    AnalizAll(holders, grid, found);
    return found;
}

void MatchAnalysis::AnalizAll(const std::vector<SlotForChip*>& holders, Grid& grid, std::vector<Solution>& found) {
    found.clear();
    const FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->field) return;  // no holder has a match then
    grid.Read();
    grid.AnalizHolders(holders, found);
}

void MatchAnalysis::Grid::Place(const std::vector<SlotForChip*>& holders) {
    if (placedAt_ == fullReads_ && placedHolders_.size() == holders.size() &&
        std::equal(holders.begin(), holders.end(), placedHolders_.begin()))
        return;
    placedHolders_.assign(holders.begin(), holders.end());
    placeOf_.assign(holders.size(), offGrid);
    placedAt_ = fullReads_;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const SlotForChip* holder = holders[i];
        const Slot* cell = holder ? holder->slot.Get() : nullptr;
        if (!cell) {
            placeOf_[i] = noCell;
            continue;
        }
        // The holders of this grid's cells, where their cells say they are: the grid read the
        // chips they hold.
        if (cell->x < 0 || cell->y < 0 || cell->x >= width_ || cell->y >= height_) continue;
        const std::size_t at = Index(cell->x, cell->y);
        if (cells_[at].holder == holder) placeOf_[i] = static_cast<int>(at);
    }
}

void MatchAnalysis::Grid::AnalizHolders(const std::vector<SlotForChip*>& holders, std::vector<Solution>& found) {
    // While the cells and holders stand, a holder's cell and place stand too: only the chips
    // are read again, and the grid has just read them.
    Place(holders);
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const int place = placeOf_[i];
        if (place == noCell) continue;
        std::optional<Solution> s;
        if (place >= 0) {
            const Cell& c = cells_[static_cast<std::size_t>(place)];
            // Its chip, as the holder has it; no chip has a colour below 0 but a colourless one.
            if (!c.chip || c.colour < 0 || !c.inLine) continue;
            const int x = place / height_;
            s = AnalizInPlace(c.chip, x, place - x * height_);
        } else {
            const SlotForChip* holder = holders[i];
            Chip* centre = holder->GetChip();
            if (!centre || centre->id < 0) continue;
            const Slot* cell = holder->slot.Get();
            if (!cell) continue;
            // A holder off the board as the grid has it (another board's, say) is asked the long way.
            if (!Holds(cell->x, cell->y, centre)) s = Analiz(holder);
            else if (InLine(cell->x, cell->y)) s = AnalizInPlace(centre, cell->x, cell->y);
        }
        if (s) found.push_back(*s);
    }
}

MatchAnalysis::Grid::Grid() { Read(); }

void MatchAnalysis::Grid::Read() {
    const FieldAssistant* board = FieldAssistant::main;
    const Field* f = board ? board->field.get() : nullptr;
    const std::size_t n = f ? static_cast<std::size_t>(f->width) * static_cast<std::size_t>(f->height) : 0;
    if (!f || board != readBoard_ || f != readField_ || CellsVersion::Now() != readCells_ || f->width != width_ ||
        f->height != height_ || cells_.size() != n) {
        ReadAll();
        return;
    }
    // The same cells with the same holders as the last full read: only their chips may differ.
    std::fill(columnsChanged_.begin(), columnsChanged_.end(), 0);
    std::fill(rowsChanged_.begin(), rowsChanged_.end(), 0);
    bool changed = false;
    Cell* c = cells_.data();
    for (int x = 0; x < width_; ++x) {
        const std::vector<bool>& column = f->slots[static_cast<std::size_t>(x)];
        for (int y = 0; y < height_; ++y, ++c) {
            if (column[static_cast<std::size_t>(y)] != (c->marked != 0)) {
                ReadAll();  // the cell grid itself changed
                return;
            }
            c->match = -1;
            if (!c->holder) continue;
            Chip* chip = c->holder->GetChip();
            const int colour = chip ? chip->id : noColour;
            c->chip = chip;
            if (colour == c->colour) continue;
            c->colour = colour;
            columnsChanged_[static_cast<std::size_t>(x)] = 1;
            rowsChanged_[static_cast<std::size_t>(y)] = 1;
            changed = true;
        }
    }
    if (!changed) return;
    for (int x = 0; x < width_; ++x)
        if (columnsChanged_[static_cast<std::size_t>(x)]) MarkColumn(x);
    for (int y = 0; y < height_; ++y)
        if (rowsChanged_[static_cast<std::size_t>(y)]) MarkRow(y);
}

void MatchAnalysis::Grid::ReadAll() {
    ++fullReads_;
    width_ = 0;
    height_ = 0;
    readBoard_ = nullptr;
    readField_ = nullptr;
    const FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->field) {
        cells_.clear();
        return;
    }
    readBoard_ = board;
    readField_ = board->field.get();
    readCells_ = CellsVersion::Now();
    width_ = board->field->width;
    height_ = board->field->height;
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    cells_.assign(n, Cell{});
    columnsChanged_.assign(static_cast<std::size_t>(width_), 0);
    rowsChanged_.assign(static_cast<std::size_t>(height_), 0);
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            Cell& c = cells_[Index(x, y)];
            c.marked = board->field->slots[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] ? 1 : 0;
            if (Slot* s = board->GetSlot(x, y)) {
                c.exists = 1;
                c.holder = s->slotForChip.Get();
                c.chip = c.holder ? c.holder->GetChip() : nullptr;
                if (c.chip) c.colour = c.chip->id;
            }
        }
    for (int x = 0; x < width_; ++x) MarkColumn(x);
    for (int y = 0; y < height_; ++y) MarkRow(y);
}

namespace {

// Along a line of `count` cells from `first` in steps of `step` (cells y and y + 1 of a column
// are neighbours in the grid, and so are x and x + 1 of a row): `bit` set on the cells in a run
// of three or more of one colour, cleared on the others.
template <class Cells>
void MarkLine(Cells& cells, std::size_t first, std::size_t step, int count, std::int8_t bit, int none) {
    int start = 0;
    for (int k = 1; k <= count; ++k) {
        const std::size_t at = first + static_cast<std::size_t>(k) * step;
        const std::size_t before = at - step;
        if (k < count && cells[at].colour == cells[before].colour && cells[at].colour != none) continue;
        const bool run = k - start >= 3;
        for (int j = start; j < k; ++j) {
            auto& c = cells[first + static_cast<std::size_t>(j) * step];
            c.inLine = static_cast<std::int8_t>(run ? c.inLine | bit : c.inLine & ~bit);
        }
        start = k;
    }
}

}  // namespace

void MatchAnalysis::Grid::MarkColumn(int x) {
    MarkLine(cells_, static_cast<std::size_t>(x) * static_cast<std::size_t>(height_), 1, height_, inColumn, noColour);
}

void MatchAnalysis::Grid::MarkRow(int y) {
    MarkLine(cells_, static_cast<std::size_t>(y), static_cast<std::size_t>(height_), width_, inRow, noColour);
}

inline bool MatchAnalysis::Grid::MatchesAt(std::size_t i) const {
    const Cell& c = cells_[i];
    if (c.match < 0) c.match = c.chip->IsMatcheble() ? 1 : 0;
    return c.match == 1;
}

void MatchAnalysis::Grid::Along(std::size_t i, std::ptrdiff_t step, int count, int id, int& length, int& weight) const {
    length = 0;
    weight = 0;
    for (; count > 0; --count) {
        i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + step);
        // A missing cell or an empty one has no colour: it ends the run as another colour does.
        if (cells_[i].colour != id || !MatchesAt(i)) return;
        length += 1;
        weight += cells_[i].chip->GetPotencial();
    }
}

std::optional<Solution> MatchAnalysis::Grid::AnalizInPlace(Chip* centre, int x, int y) const {
    const int id = centre->id;
    const std::size_t i = Index(x, y);
    if (!cells_[i].inLine) return std::nullopt;
    const std::ptrdiff_t across = height_;
    Run posH, negH, posV, negV;
    Along(i, across, width_ - 1 - x, id, posH.length, posH.weight);
    Along(i, -across, x, id, negH.length, negH.weight);
    Along(i, 1, height_ - 1 - y, id, posV.length, posV.weight);
    Along(i, -1, y, id, negV.length, negV.weight);
    if (negH.length + posH.length < 2 && negV.length + posV.length < 2) return std::nullopt;
    if (!MatchesAt(i)) return std::nullopt;
    return Record(x, y, id, centre->GetPotencial(), posH, negH, posV, negV);
}

bool MatchAnalysis::Grid::Matches(Chip* chip, int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return chip->IsMatcheble();
    const std::size_t i = Index(x, y);
    if (cells_[i].chip != chip) return chip->IsMatcheble();  // a chip read as moved, or another board's
    return MatchesAt(i);
}

std::optional<Solution> MatchAnalysis::Grid::Analiz(const SlotForChip* holder) const {
    return AnalizOn(OnGrid{*this}, holder);
}

std::optional<Solution> MatchAnalysis::Grid::Analiz(const SlotForChip* holder, const Exchange& exchange) const {
    if (!holder) return std::nullopt;
    const Chip* centre = exchange.ChipIn(holder);
    if (!centre || centre->id < 0) return std::nullopt;
    const Slot* cell = holder->slot.Get();
    if (!cell) return std::nullopt;
    // Most swaps tried make no match on this side: the colours alone, read with the exchange
    // made, show that without a walk asking chips whether they match.
    if (cell->x >= 0 && cell->y >= 0 && cell->x < width_ && cell->y < height_ &&
        !ColoursLineUp(cell->x, cell->y, centre->id, exchange))
        return std::nullopt;
    return AnalizOn(OnGridExchanged{*this, exchange}, holder);
}

bool MatchAnalysis::Grid::ColoursLineUp(int x, int y, int id, const Exchange& e) const {
    // What each cell holds with the exchange made: a cell without a holder holds nothing.
    const int inA = e.chipOfB ? e.chipOfB->id : noColour;
    const int inB = e.chipOfA ? e.chipOfA->id : noColour;
    const auto is = [&](std::size_t j) {
        const Cell& c = cells_[j];
        if (!c.holder) return false;
        return (c.holder == e.a ? inA : c.holder == e.b ? inB : c.colour) == id;
    };
    const std::size_t i = Index(x, y);
    const std::size_t across = static_cast<std::size_t>(height_);
    // Up to two cells each way; two of the colour along either axis may make a match.
    const int right = x + 1 < width_ && is(i + across) ? (x + 2 < width_ && is(i + 2 * across) ? 2 : 1) : 0;
    const int left = x >= 1 && is(i - across) ? (x >= 2 && is(i - 2 * across) ? 2 : 1) : 0;
    if (right + left >= 2) return true;
    const int up = y + 1 < height_ && is(i + 1) ? (y + 2 < height_ && is(i + 2) ? 2 : 1) : 0;
    const int down = y >= 1 && is(i - 1) ? (y >= 2 && is(i - 2) ? 2 : 1) : 0;
    return up + down >= 2;
}
