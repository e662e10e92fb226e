#include "session/match_analysis.h"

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
};

// Walks from (x, y) in steps of (dx, dy) while the cells hold matchable chips of colour `id`.
// Cells are found by grid position; a hole, an empty cell, another colour or an unmatchable
// chip ends the walk, and nothing beyond it is looked at.
template <class Board>
Run Walk(const FieldAssistant& board, const Board& chips, int x, int y, int dx, int dy, int id, int width, int height) {
    Run run;
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < width && cy >= 0 && cy < height; cx += dx, cy += dy) {
        Slot* cell = board.GetSlot(cx, cy);
        if (!cell) break;
        Chip* other = chips.ChipIn(cell->slotForChip.Get());
        if (!other || other->id != id || !other->IsMatcheble()) break;
        run.length += 1;
        run.weight += other->GetPotencial();
    }
    return run;
}

template <class Board>
std::optional<Solution> AnalizOn(const Board& chips, const SlotForChip* holder) {
    if (!holder) return std::nullopt;
    Chip* centre = chips.ChipIn(holder);
    if (!centre || !centre->IsMatcheble()) return std::nullopt;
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
    return AnalizOn(exchange, holder);
}
