#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/game_run.h"
#include "../support/temp_dir.h"

namespace {

// A board covered in power-ups, one swap of two of them, and the board must come to rest with
// every counter back at 0. Knocked-back chips caught by a blast used to keep their share of
// `gravity` through a flight that, pushed upwards hard enough, never came down.
struct CoveredBoard {
    const char* name;
    const char* rows[2];  // power-up codes of the even and odd rows, top row first
    const char* swap;
};

class BombCoveredBoardTest : public ::testing::TestWithParam<CoveredBoard> {};

TEST_P(BombCoveredBoardTest, SettlesWithEveryCounterAtZero) {
    const CoveredBoard& c = GetParam();
    TempDir dir;
    const auto level = dir.path() / "covered.json";
    {
        std::ofstream out(level);
        out << R"({"width": 8, "height": 8, "chipCount": 5, "moveCount": 20, "firstStarScore": 10,
                   "secondStarScore": 20, "thirdStarScore": 30, "cells": {"powerup": [)";
        for (int row = 0; row < 8; ++row) out << (row ? "," : "") << '"' << c.rows[row % 2] << '"';
        out << "]}}";
    }
    const auto script = dir.path() / "swap.txt";
    std::ofstream(script) << "wait quiet\n" << c.swap << "\nwait quiet\ndump\n";

    for (int seed : {1, 2, 3}) {
        RunOptions options;
        options.levelFile = level;
        options.seed = static_cast<std::uint64_t>(seed);
        options.script = script;
        options.assets = CHIPFALL_SOURCE_DATA_DIR;
        options.limit = 120;
        const game_run::Printed p = game_run::Run(options);
        ASSERT_EQ(p.status, 0) << "seed " << seed << ": " << p.err;
        ASSERT_EQ(p.dumps.size(), 1u);
        const auto& session = p.dumps[0]["session"];
        EXPECT_EQ(session["gravity"], 0) << "seed " << seed;
        EXPECT_EQ(session["matching"], 0) << "seed " << seed;
        EXPECT_EQ(session["animate"], 0) << "seed " << seed;
        EXPECT_LT(session["movesCount"].get<int>(), 20) << "seed " << seed << ": the swap must stand";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BombCoveredBoardTest,
    ::testing::Values(CoveredBoard{"CrossBombs", {"1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1"}, "swap 3 3 Right"},
                      CoveredBoard{"AreaBombs", {"2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2"}, "swap 3 3 Top"},
                      CoveredBoard{"CrossAndArea", {"1 2 1 2 1 2 1 2", "2 1 2 1 2 1 2 1"}, "swap 4 4 Left"},
                      CoveredBoard{"ColourBombs", {"3 3 3 3 3 3 3 3", "3 3 3 3 3 3 3 3"}, "swap 2 5 Bottom"}),
    [](const ::testing::TestParamInfo<CoveredBoard>& p) { return std::string(p.param.name); });

}  // namespace
