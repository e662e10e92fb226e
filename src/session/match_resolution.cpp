#include <algorithm>
#include <cmath>
#include <optional>

#include "board/block_interface.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "core/int2.h"
#include "core/utils.h"
#include "session/match_analysis.h"
#include "session/session_assistant.h"

namespace {

// One pass of MatchSolution over the chips of a match.
struct Resolution {
    FieldAssistant& board;
    int colour;
    float score;
    int best = -1;            // highest movement number among the chips destroyed so far
    std::optional<int2> cell;  // where that chip stood: the cell of the new power-up
    int destroyed = 0;

    // Score, neighbour hits, destruction and jelly for the chip of (x, y).
    void Take(Chip* chip, int x, int y) {
        const int stamp = chip->movementID;
        host::Ref<Chip> ref = chip;
        chip->SetScore(score);
        Slot* slot = board.GetSlot(x, y);
        if (slot && !slot->block) board.BlockCrush(x, y, true);
        chip->DestroyChip();
        // A chip on a blocked cell stays alive (its blocker takes the hit): it frees no cell and
        // so cannot take the power-up, whose cell would otherwise hold two chips.
        Chip* alive = ref.Get();
        if (!alive || alive->destroing) {
            destroyed += 1;
            if (stamp > best) {  // ties go to the chip handled first
                best = stamp;
                cell = int2{x, y};
            }
        }
        board.JellyCrush(x, y);
    }

    // Walks away from (x, y) in steps of (dx, dy) over the chips that still match the centre.
    void Walk(int x, int y, int dx, int dy) {
        const int width = board.field->width;
        const int height = board.field->height;
        for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < width && cy >= 0 && cy < height; cx += dx, cy += dy) {
            Slot* slot = board.GetSlot(cx, cy);
            if (!slot) break;
            Chip* chip = slot->GetChip();
            if (!chip || chip->id != colour || !chip->IsMatcheble()) break;
            Take(chip, cx, cy);
        }
    }
};

}  // namespace

SessionAssistant::BoardStamp SessionAssistant::BoardStamp::Now() {
    const FieldAssistant* board = FieldAssistant::main;
    return {SlotGravity::BoardEpoch(), board, board ? board->field.get() : nullptr};
}

std::vector<SessionAssistant::Solution> SessionAssistant::FindSolutions() { return LookForSolutions(); }

const std::vector<SessionAssistant::Solution>& SessionAssistant::LookForSolutions() {
    Look& look = look_;
    look.found.clear();
    const BoardStamp now = BoardStamp::Now();
    NoMatchSeen& seen = noMatch_;
    // The kept empty answer stands while the board and its holders do.
    if (seen.stamp == now) {
        const std::uint64_t running = host::Scene::RunningGeneration();
        if (seen.running == running) return look.found;
        if (host::Scene::FindAllWouldGive<SlotForChip>(seen.holders)) {
            seen.running = running;
            return look.found;
        }
    }
    if (look.running != host::Scene::RunningGeneration()) {
        host::Scene::FindAll(look.holders);
        look.running = host::Scene::RunningGeneration();
    }
    const std::vector<SlotForChip*>& holders = look.holders;
    MatchAnalysis::AnalizAll(holders, look.grid, look.found);
    if (look.found.empty() && (!main || main->gravity == 0)) {
        seen.stamp = now;
        seen.holders.assign(holders.begin(), holders.end());
        seen.running = host::Scene::RunningGeneration();
    } else {
        seen.stamp.epoch = 0;
    }
    return look.found;
}

int SessionAssistant::MatchSolution(Solution solution) {
    EventCounter();
    FieldAssistant* board = FieldAssistant::main;
    if (!board || !board->field) return 0;
    Slot* centreSlot = board->GetSlot(solution.x, solution.y);
    Chip* centre = centreSlot ? centreSlot->GetChip() : nullptr;
    if (!centre || !centre->IsMatcheble()) return 0;

    const float s = std::pow(2.0f, static_cast<float>(solution.count - 3)) / static_cast<float>(solution.count);
    Resolution r{*board, centre->id, s};
    if (solution.h) {
        r.Walk(solution.x, solution.y, 1, 0);
        r.Walk(solution.x, solution.y, -1, 0);
    }
    if (solution.v) {
        r.Walk(solution.x, solution.y, 0, 1);
        r.Walk(solution.x, solution.y, 0, -1);
    }
    // The centre comes last and takes the power-up only with a strictly newer stamp.
    r.Take(centre, solution.x, solution.y);

    if (!r.cell) return r.destroyed;
    Slot* target = board->GetSlot(r.cell->x, r.cell->y);
    if (!target) return r.destroyed;
    const host::Vector3 position = target->sceneObject()->position();
    if (solution.h && solution.v) board->GetNewCrossBomb(r.cell->x, r.cell->y, position, solution.id);
    else if (solution.count == 4) board->GetNewBomb(r.cell->x, r.cell->y, position, solution.id);
    else if (solution.count >= 5) board->GetNewColorBomb(r.cell->x, r.cell->y, position, solution.id);
    return r.destroyed;
}

host::Task SessionAssistant::FindingSolutionsRoutine() {
    while (true) {
        if (!isPlaying) {
            co_await host::NextFrame{};
            continue;
        }
        const std::vector<Solution>& found = LookForSolutions();
        if (found.empty()) {
            co_await Utils::WaitFor([this] { return CanIMatch(); }, 0.1f);
            continue;
        }
        const Solution* pick = &found.front();
        for (const Solution& s : found)
            if (s.potencial > pick->potencial) pick = &s;
        // Pass guard: a resolution that began no destruction (every chip of the match stands on
        // a blocked cell, so each blocker took the hit instead) ends this frame's pass. The hit
        // blockers leave at the end of the frame; re-analysing before that would find the same
        // record again and hit the same cells over and over within the frame.
        if (MatchSolution(*pick) == 0) co_await host::NextFrame{};
    }
}
