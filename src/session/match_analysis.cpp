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

// The board read once into a grid, for a look through every holder: which cells exist, the
// chip each holds, and whether that chip matches, asked once per chip when first needed. The
// analysis changes nothing, so every answer holds for the whole look.
struct Snapshot : AsItStands {
    int width = 0;
    int height = 0;
    std::vector<Chip*> chips;
    std::vector<std::int8_t> cell;           // 0 no cell, 1 a cell
    mutable std::vector<std::int8_t> match;  // -1 not asked yet, else the answer
    Snapshot(const FieldAssistant& board, int w, int h) : width(w), height(h) {
        const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        chips.assign(n, nullptr);
        cell.assign(n, 0);
        match.assign(n, -1);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (Slot* s = board.GetSlot(x, y)) {
                    const std::size_t i = Index(x, y);
                    cell[i] = 1;
                    chips[i] = AsItStands::ChipIn(s->slotForChip.Get());
                }
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
    }
    bool Look(const FieldAssistant&, int x, int y, Chip*& chip) const {
        const std::size_t i = Index(x, y);
        if (!cell[i]) return false;
        chip = chips[i];
        return true;
    }
    // `chip` is the one the grid holds at (x, y), or the centre of a holder, which is the same
    // chip when the holder is that cell's.
    bool Matches(Chip* chip, int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return chip->IsMatcheble();
        const std::size_t i = Index(x, y);
        if (chips[i] != chip) return chip->IsMatcheble();
        if (match[i] < 0) match[i] = chip->IsMatcheble() ? 1 : 0;
        return match[i] == 1;
    }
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
    if (!centre) return std::nullopt;
    const Slot* cell = holder->slot.Get();
    const FieldAssistant* board = FieldAssistant::main;
    if (!cell || !board || !board->field) return std::nullopt;
    if (!chips.Matches(centre, cell->x, cell->y)) return std::nullopt;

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
    const Snapshot grid(*board, board->field->width, board->field->height);
    for (const SlotForChip* holder : holders)
        if (std::optional<Solution> s = AnalizOn(grid, holder)) found.push_back(*s);
    return found;
}
