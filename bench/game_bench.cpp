#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_game.h"
#include "board/field_assistant.h"
#include "board/slot_gravity.h"
#include "session/session_assistant.h"
#include "tools/sim_play.h"

// Frames of a headless play on a settled 9 x 9 board: what every behaviour costs when nothing
// happens.
static void BM_FrameQuietBoard(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 1);
    game.WaitQuiet(1.0);
    for (auto _ : state) game.Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameQuietBoard);

// Frames while the board is busy: swap animations, destructions, falls and refills. Each time
// the board falls quiet it is left to settle and the best move is swapped, both untimed (the
// resolution loop needs a short quiet spell to look for standing matches), and the frames of
// what the swap sets off are timed.
static void BM_FrameCascade(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 2);
    game.WaitQuiet();
    for (auto _ : state) {
        if (game.Quiet()) {
            state.PauseTiming();
            double quiet = 0;
            while (game.Quiet() && quiet <= 0.3) {
                game.Step();
                quiet += 1.0 / 60.0;
            }
            // A shuffle brings moves back on a board without any.
            if (game.Quiet()) game.SwapBest();
            state.ResumeTiming();
        }
        game.Step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["swaps"] = SessionAssistant::main->swapEvent;
    state.counters["score"] = SessionAssistant::main->score.get();
}
BENCHMARK(BM_FrameCascade);

// The move search over a full settled 9 x 9 board. The board does not change between calls, so
// after the first this is the kept answer; BM_FindMovesAfterAChange makes the search itself.
static void BM_FindMoves(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 3);
    game.WaitQuiet(1.0);
    std::size_t moves = 0;
    for (auto _ : state) {
        auto found = SessionAssistant::main->FindMoves();
        moves = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_FindMoves);

// The same search with the board epoch raised before each call, as after any change of the board.
static void BM_FindMovesAfterAChange(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 3);
    game.WaitQuiet(1.0);
    for (auto _ : state) {
        SlotGravity::BoardChanged();
        auto found = SessionAssistant::main->FindMoves();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindMovesAfterAChange);

// The match analysis of every holder of a full settled 9 x 9 board: what the resolution loop
// looks at while nothing matches (after the first call, the kept empty answer).
static void BM_FindSolutionsFullBoard(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 4);
    game.WaitQuiet(1.0);
    for (auto _ : state) {
        auto found = SessionAssistant::main->FindSolutions();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindSolutionsFullBoard);

// The same analysis with the board epoch raised before each call: the whole look, every time.
static void BM_FindSolutionsAfterAChange(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 4);
    game.WaitQuiet(1.0);
    for (auto _ : state) {
        SlotGravity::BoardChanged();
        auto found = SessionAssistant::main->FindSolutions();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindSolutionsAfterAChange);

// Resolving a match on a full board: the analysis of every holder, then scoring and destroying
// the best match and making its power-up. The match is set up, untimed, by exchanging the chips
// of the best move in their holders; the board then settles untimed.
static void BM_ResolveMatchFullBoard(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 5);
    game.WaitQuiet();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Move> m;
        while (!(m = BenchGame::BestMove())) game.Step();
        SessionAssistant::main->AnalizSwap(*m);
        state.ResumeTiming();
        auto found = SessionAssistant::main->FindSolutions();
        if (!found.empty()) {
            const auto best = std::max_element(found.begin(), found.end(),
                                               [](const Solution& a, const Solution& b) { return a.potencial < b.potencial; });
            benchmark::DoNotOptimize(SessionAssistant::main->MatchSolution(*best));
        }
        state.PauseTiming();
        game.WaitQuiet();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResolveMatchFullBoard)->Iterations(300);

// Building a 9 x 9 board: field, cells, first chips. The old board goes at the end of the
// frame that follows, untimed.
static void BM_CreateField(benchmark::State& state) {
    BenchGame game(BenchGame::EndlessNineByNine(), 6);
    game.Step();
    for (auto _ : state) {
        FieldAssistant::main->CreateField();
        state.PauseTiming();
        game.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateField);

// A whole play of a 9 x 9 score level of 20 moves with the greedy bot, from the level's start
// to its result page, as `chipfall sim` plays it (the world's set-up included). `sim_s_per_s`:
// simulated seconds per second of one core; `frames`: frames of one play.
static void BM_WholePlayNineByNine(benchmark::State& state) {
    double simulated = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto profile = std::make_shared<LevelProfile>();
        profile->level = 1;
        profile->moveCount = 20;
        const SimPlayResult r = PlaySimLevel(profile, SimBotKind::Greedy, seed++, 600);
        simulated += r.seconds;
        benchmark::DoNotOptimize(r);
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(simulated * 60, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholePlayNineByNine)->Unit(benchmark::kMillisecond);
