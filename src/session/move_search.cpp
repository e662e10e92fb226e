#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/level_profile.h"
#include "session/match_analysis.h"
#include "session/session_assistant.h"

namespace {

std::size_t U(int v) { return static_cast<std::size_t>(v); }

// The holder of cell (x, y), or nullptr when the cell does not exist.
SlotForChip* HolderAt(int x, int y) {
    Slot* slot = FieldAssistant::main ? FieldAssistant::main->GetSlot(x, y) : nullptr;
    return slot ? slot->slotForChip.Get() : nullptr;
}

// Whether the chip is of the plain kind; no chip counts as a plain one.
bool IsPlain(const Chip* chip) { return !chip || chip->chipType == "SimpleChip"; }

// The kind name of the holder's chip; an empty holder counts as a plain chip.
std::string KindOf(const SlotForChip* holder) {
    const Chip* chip = holder ? holder->GetChip() : nullptr;
    return chip ? chip->chipType : std::string("SimpleChip");
}

// One column of the board's grids.
struct Column {
    const std::vector<bool>& slots;
    const std::vector<int>& blocks;
    const std::vector<int>& chips;
    Column(const Field& f, int x) : slots(f.slots[U(x)]), blocks(f.blocks[U(x)]), chips(f.chips[U(x)]) {}
};

// Whether the player could swap the chips of (a, ay) and (b, by) by the board's grids: both
// cells exist, carry no blocker and hold chips of different colours, and no wall stands between.
bool IsCandidate(const Column& a, int ay, const Column& b, int by, bool wall) {
    if (!a.slots[U(ay)] || !b.slots[U(by)]) return false;
    if (a.blocks[U(ay)] >= 1 || b.blocks[U(by)] >= 1) return false;
    const int ca = a.chips[U(ay)];
    const int cb = b.chips[U(by)];
    if (ca == cb || ca == -1 || cb == -1) return false;
    return !wall;
}

}  // namespace

std::vector<SessionAssistant::Move> SessionAssistant::MoveCandidates() const {
    std::vector<Move> candidates;
    FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->sceneObject()->activeInTree() || !LevelProfile::main || !board->field) return candidates;
    const Field& f = *board->field;
    // The profile gives the size; a profile picked after this board was built may be larger, and
    // the grids must not be read beyond the board they describe.
    const int width = std::min(LevelProfile::main->width, f.width);
    const int height = std::min(LevelProfile::main->height, f.height);
    if (width > 0 && height > 0) candidates.reserve(2 * U(width) * U(height));

    for (int x = 0; x + 1 < width; ++x) {
        const Column a(f, x);
        const Column b(f, x + 1);
        const std::vector<bool>& walls = f.wallsV[U(x)];
        for (int y = 0; y < height; ++y)
            if (IsCandidate(a, y, b, y, walls[U(y)])) candidates.push_back(Move{x, y, x + 1, y, {}, 0});
    }
    for (int x = 0; x < width; ++x) {
        const Column a(f, x);
        const std::vector<bool>& walls = f.wallsH[U(x)];
        for (int y = 0; y + 1 < height; ++y)
            if (IsCandidate(a, y, a, y + 1, walls[U(y)])) candidates.push_back(Move{x, y, x, y + 1, {}, 0});
    }
    return candidates;
}

std::vector<SessionAssistant::Move> SessionAssistant::FindMoves() {
    // While chips fall, a chip matches only once settled on its own holder: ask the board itself.
    if (main && main->gravity != 0) return FindMovesBySwapping();
    // Everything the search reads is the board's (its grids, cells, chips, their kinds, colours
    // and `destroing` flags), whose every write raises the board epoch, and the profile's size.
    FieldAssistant* board = FieldAssistant::main;
    const bool live = board && board->sceneObject()->activeInTree() && LevelProfile::main && board->field;
    MovesSeen& seen = movesSeen_;
    const BoardStamp now = BoardStamp::Now();
    if (live && seen.stamp == now && seen.profile == LevelProfile::main.get() &&
        seen.width == LevelProfile::main->width && seen.height == LevelProfile::main->height)
        return seen.moves;
    std::vector<Move> moves;
    std::vector<Move> candidates = MoveCandidates();
    // The resolution loop's grid, read afresh: it reads the board again before each of its
    // own looks, so the two share it.
    MatchAnalysis::Grid& grid = look_.grid;
    grid.Read();
    for (Move& m : candidates) {
        // The grid has read every cell's holder and chip from the board, which stands still here.
        const SlotForChip* a = nullptr;
        const SlotForChip* b = nullptr;
        Chip* chipA = nullptr;
        Chip* chipB = nullptr;
        grid.Look(m.fromX, m.fromY, a, chipA);
        grid.Look(m.toX, m.toY, b, chipB);
        // As AnalizSwap: with a cell or a chip missing nothing is exchanged.
        const bool exchanged = chipA && chipB;
        MatchAnalysis::Exchange e;
        if (exchanged) e = MatchAnalysis::Exchange{a, b, chipA, chipB};
        const bool plainA = IsPlain(exchanged ? chipB : chipA);
        if (auto sA = a ? grid.Analiz(a, e) : std::nullopt) {
            m.solution = sA;
            m.potencial += sA->potencial;
        }
        const bool plainB = IsPlain(exchanged ? chipA : chipB);
        if (auto sB = b ? grid.Analiz(b, e) : std::nullopt) {
            if (!m.solution || m.potencial < sB->potencial) m.solution = sB;
            m.potencial += sB->potencial;
        }
        if (m.potencial != 0 || (!plainA && !plainB)) moves.push_back(std::move(m));
    }
    if (live) {
        seen.stamp = now;
        seen.profile = LevelProfile::main.get();
        seen.width = LevelProfile::main->width;
        seen.height = LevelProfile::main->height;
        seen.moves = moves;
    } else {
        seen.stamp.epoch = 0;
    }
    return moves;
}

std::vector<SessionAssistant::Move> SessionAssistant::FindMovesBySwapping() {
    std::vector<Move> moves;
    for (Move& m : MoveCandidates()) {
        AnalizSwap(m);
        // Kinds are read on the exchanged board; the test below treats both cells alike.
        SlotForChip* a = HolderAt(m.fromX, m.fromY);
        const std::string kindA = KindOf(a);
        if (auto sA = a ? a->MatchAnaliz() : std::nullopt) {
            m.solution = sA;
            m.potencial += sA->potencial;
        }
        SlotForChip* b = HolderAt(m.toX, m.toY);
        const std::string kindB = KindOf(b);
        if (auto sB = b ? b->MatchAnaliz() : std::nullopt) {
            if (!m.solution || m.potencial < sB->potencial) m.solution = sB;
            m.potencial += sB->potencial;
        }
        AnalizSwap(m);
        if (m.potencial != 0 || (kindA != "SimpleChip" && kindB != "SimpleChip")) moves.push_back(m);
    }
    return moves;
}

void SessionAssistant::AnalizSwap(Move move) {
    SlotForChip* a = host::FindBehaviour<SlotForChip>(Slot::ObjectName(move.fromX, move.fromY));
    SlotForChip* b = host::FindBehaviour<SlotForChip>(Slot::ObjectName(move.toX, move.toY));
    if (!a || !b) return;
    Chip* chipA = a->GetChip();
    Chip* chipB = b->GetChip();
    if (!chipA || !chipB) return;
    b->SetChip(chipA);
    a->SetChip(chipB);
}
