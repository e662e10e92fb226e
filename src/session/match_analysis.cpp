#include "session/match_analysis.h"

#include <cstdint>
#include <vector>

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

    const int hcount = negH.length + posH.length;
    const int vcount = negV.length + posV.length;
    if (hcount < 2 && vcount < 2) return std::nullopt;
    // Asked last, as most cells have no run at all: nothing here changes the board, so the order
    // of the questions does not change the answer.
    if (!chips.Matches(centre, x, y)) return std::nullopt;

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
    s.potencial = centre->GetPotencial() + (s.v ? posV.weight + negV.weight : 0) + (s.h ? posH.weight + negH.weight : 0);
    return s;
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
    const FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->field) return found;  // no holder has a match then
    const Grid grid;
    for (const SlotForChip* holder : holders)
        if (std::optional<Solution> s = grid.Analiz(holder)) found.push_back(*s);
    return found;
}

MatchAnalysis::Grid::Grid() {
    const FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->field) return;
    width_ = board->field->width;
    height_ = board->field->height;
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    holders_.assign(n, nullptr);
    chips_.assign(n, nullptr);
    cell_.assign(n, 0);
    match_.assign(n, -1);
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y)
            if (Slot* s = board->GetSlot(x, y)) {
                const std::size_t i = Index(x, y);
                cell_[i] = 1;
                holders_[i] = s->slotForChip.Get();
                chips_[i] = holders_[i] ? holders_[i]->GetChip() : nullptr;
            }
}

bool MatchAnalysis::Grid::Matches(Chip* chip, int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return chip->IsMatcheble();
    const std::size_t i = Index(x, y);
    if (chips_[i] != chip) return chip->IsMatcheble();  // a chip read as moved, or another board's
    if (match_[i] < 0) match_[i] = chip->IsMatcheble() ? 1 : 0;
    return match_[i] == 1;
}

std::optional<Solution> MatchAnalysis::Grid::Analiz(const SlotForChip* holder) const {
    return AnalizOn(OnGrid{*this}, holder);
}

std::optional<Solution> MatchAnalysis::Grid::Analiz(const SlotForChip* holder, const Exchange& exchange) const {
    return AnalizOn(OnGridExchanged{*this, exchange}, holder);
}
