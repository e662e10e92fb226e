#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/slot.h"
#include "chips/bomb_mix_effect.h"
#include "chips/chip.h"
#include "chips/lightning.h"
#include "chips/particle_effect.h"
#include "chips/score_bubble.h"
#include "core/level_fault.h"
#include "core/level_file.h"
#include "debug/counter_watch.h"
#include "host/clock.h"
#include "host/object.h"
#include "session/session_assistant.h"
#include "tools/sim_play.h"

namespace {

// The soak: every shipped level and boards crowded with everything the board can hold, played
// to the end by the random bot over several seeds. Throughout, `gravity` must equal the number
// of chips moving towards a cell; each play must end within the cap (a play that cannot end is
// a fault); once it is over every counter is back at 0 on a quiet board and nothing of the
// board is left in the scene.

constexpr double playCap = 1500;  // simulated seconds; shipped levels end in a few minutes
constexpr int seedsPerLevel = 3;

// A crowded board from `seed`: holes, walls, blocks, weed, branches, stones, jelly, power-ups
// and teleports, at least four colours so that it settles, and a valid level file.
std::string CrowdedBoard(std::uint32_t seed) {
    std::mt19937 random(seed);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    const int w = 6 + static_cast<int>(random() % 4);
    const int h = 6 + static_cast<int>(random() % 4);
    std::vector<std::vector<int>> slot(h, std::vector<int>(w, 1)), block(h, std::vector<int>(w, 0)),
        chip(h, std::vector<int>(w, 0)), powerup(h, std::vector<int>(w, 0)), jelly(h, std::vector<int>(w, 0)),
        wallV(h, std::vector<int>(w, 0)), wallH(h, std::vector<int>(w, 0)), teleport(h, std::vector<int>(w, 0));
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            if (row > 0 && chance(6)) {
                slot[row][x] = 0;
                continue;
            }
            if (chance(12)) block[row][x] = 1 + static_cast<int>(random() % 5);
            else if (chance(5)) chip[row][x] = 9;
            else if (chance(30)) powerup[row][x] = 1 + static_cast<int>(random() % 3);
            if (chance(25)) jelly[row][x] = 1 + static_cast<int>(random() % 3);
            if (x < w - 1 && chance(8)) wallV[row][x] = 1;
            if (row < h - 1 && chance(8)) wallH[row][x] = 1;
        }
    // A few teleports from a cell to another further down.
    for (int t = 0; t < 3; ++t) {
        const int x = static_cast<int>(random() % static_cast<unsigned>(w));
        const int from = static_cast<int>(random() % static_cast<unsigned>(h - 2));
        const int to = from + 2 + static_cast<int>(random() % static_cast<unsigned>(h - from - 2));
        const int tx = static_cast<int>(random() % static_cast<unsigned>(w));
        if (slot[from][x] && slot[to][tx]) teleport[from][x] = 1 + tx + 12 * to;
    }
    auto grid = [&](const std::vector<std::vector<int>>& g) {
        std::ostringstream out;
        out << "[";
        for (int row = 0; row < h; ++row) {
            out << (row ? ", " : "") << '"';
            for (int x = 0; x < w; ++x) out << (x ? " " : "") << g[row][x];
            out << '"';
        }
        return out.str() + "]";
    };
    std::ostringstream level;
    level << R"({"width": )" << w << R"(, "height": )" << h << R"(, "chipCount": )" << 4 + static_cast<int>(random() % 3)
          << R"(, "target": "Score", "limitation": "Moves", "moveCount": 25, "firstStarScore": 100,)"
          << R"( "secondStarScore": 200, "thirdStarScore": 300, "cells": {"slot": )" << grid(slot)
          << R"(, "block": )" << grid(block) << R"(, "chip": )" << grid(chip) << R"(, "powerup": )" << grid(powerup)
          << R"(, "jelly": )" << grid(jelly) << R"(, "wallV": )" << grid(wallV) << R"(, "wallH": )" << grid(wallH)
          << R"(, "teleport": )" << grid(teleport) << "}}";
    return level.str();
}

struct SoakLevel {
    std::string name;
    std::shared_ptr<LevelProfile> profile;
};

std::vector<SoakLevel> SoakLevels() {
    std::vector<SoakLevel> levels;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CHIPFALL_SOURCE_DATA_DIR) / "levels"))
        if (LevelNumberFromFileName(entry.path().filename().string())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const LevelFileResult loaded = LoadLevelFile(file);
        if (loaded.Ok()) levels.push_back({"Level" + std::to_string(loaded.profile->level), loaded.profile});
    }
    // Generated boards; a draw the checker refuses (a power-up on a stone, say) is skipped.
    const std::size_t shipped = levels.size();
    for (std::uint32_t seed = 1; levels.size() < shipped + 8 && seed < 200; ++seed) {
        const LevelFileResult loaded = ParseLevelText(CrowdedBoard(seed), "crowded.json");
        if (loaded.Ok()) levels.push_back({"Crowded" + std::to_string(seed), loaded.profile});
    }
    return levels;
}

class SoakTest : public ::testing::TestWithParam<SoakLevel> {};

TEST_P(SoakTest, EveryPlayEndsWithTheCountersAtZeroAndNothingLeftOfTheBoard) {
    const SoakLevel& level = GetParam();
    for (int play = 0; play < seedsPerLevel; ++play) {
        const std::uint64_t seed = SimPlaySeed(20261224, level.profile->level, play);
        std::string mismatch;
        std::string leftOver;
        SimPlayWatch watch;
        watch.afterFrame = [&mismatch] {
            const SessionAssistant* s = SessionAssistant::main;
            if (!s || !mismatch.empty()) return;
            if (s->gravity != CounterWatch::MovingChips())
                mismatch = "at " + std::to_string(host::Clock::realTime()) + " s: " + CounterWatch::Holders();
        };
        watch.atTheEnd = [&leftOver] {
            // The result page shows; the board's last effects play out.
            for (int frame = 0; frame < 10 * 60; ++frame) host::Scene::Frame();
            const SessionAssistant* s = SessionAssistant::main;
            if (s && !s->CanIWait()) leftOver += "counters up on the result page: " + CounterWatch::Holders() + "; ";
            auto count = [&leftOver](const char* what, std::size_t n) {
                if (n) leftOver += std::to_string(n) + " " + what + " outlived the board; ";
            };
            count("chips", host::Scene::FindAll<Chip>().size());
            count("cells", host::Scene::FindAll<Slot>().size());
            count("bomb mixes", host::Scene::FindAll<BombMixEffect>().size());
            count("lightnings", host::Scene::FindAll<Lightning>().size());
            count("particle effects", host::Scene::FindAll<ParticleEffect>().size());
            count("score bubbles", host::Scene::FindAll<ScoreBubble>().size());
        };
        const SimPlayResult result =
            PlaySimLevel(level.profile, SimBotKind::Random, seed, playCap, SimOfferAnswer::Decline, {}, &watch);
        EXPECT_FALSE(result.capped) << level.name << " play " << play << " did not end in " << playCap << " s";
        EXPECT_EQ(mismatch, "") << level.name << " play " << play << ": gravity is not the number of moving chips";
        EXPECT_EQ(leftOver, "") << level.name << " play " << play;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakTest, ::testing::ValuesIn(SoakLevels()),
                         [](const ::testing::TestParamInfo<SoakLevel>& p) { return p.param.name; });

}  // namespace
