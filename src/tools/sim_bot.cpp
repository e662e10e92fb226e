#include "tools/sim_bot.h"

#include <algorithm>

#include "host/random.h"

std::optional<Move> SimBot::Choose(SimBotKind kind, const std::vector<Move>& moves) {
    if (moves.empty()) return std::nullopt;
    if (kind == SimBotKind::Random) {
        return moves[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(moves.size())))];
    }
    // Greedy: the highest potential, which is the weight the match analysis gives the matches of
    // both cells; among equals any one, each as likely.
    int best = moves.front().potencial;
    for (const Move& m : moves) best = std::max(best, m.potencial);
    std::vector<const Move*> top;
    for (const Move& m : moves)
        if (m.potencial == best) top.push_back(&m);
    return *top[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(top.size())))];
}
