#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/level_profile.h"
#include "host/headless/frame_driver.h"
#include "session/move.h"

// A headless game for the benchmarks: a fresh world with the game screen built, settings in
// memory and one level started, stepped with the fixed 1/60 s frame.
class BenchGame {
public:
    // A full 9 x 9 board of random chips that never ends: a moves level with moves and star
    // scores far out of reach.
    static std::shared_ptr<LevelProfile> EndlessNineByNine();

    BenchGame(std::shared_ptr<LevelProfile> profile, std::uint64_t seed);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Step() { driver_.Step(); }
    // Steps until the board has been quiet for more than `seconds`.
    void WaitQuiet(double seconds = 0.3);
    bool Quiet() const;
    // The move with the highest potential, or none.
    static std::optional<Move> BestMove();
    // Plays the best move through the scripted press and drag; false without a move.
    bool SwapBest();

private:
    host::FrameDriver driver_;
};
