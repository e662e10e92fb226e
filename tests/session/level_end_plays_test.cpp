/*
 * Runs a level file with a script, a seed and a data folder, then judges the outcome from two
 * sources: the JSON dumps the script asked for and the settings file left in the folder. The
 * parameterised test reads one dump taken after the opening swap and one taken at the end. The
 * shuffle tests turn dumps into a grid of colours and search it for ready lines and possible
 * moves, independently of the game's own search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../support/game_run.h"
#include "../support/temp_dir.h"
#include "core/limitation.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "tools/run.h"

// Scripted plays of small levels through `chipfall run`, one per target and limit, played to
// their end: won or lost as the level's target and limit say, with the progress saved only on
// a win. Levels are in tests/data/levels/end_*.json, scripts in tests/scenarios/end_*.txt.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path levels = game_run::testData / "levels";

// The status starts at -1, so a Play that was never filled in does not look like a successful run.
struct Play {
    int status = -1;
    std::string err;
    std::vector<json> dumps;
    json saved;  // the settings file the run left in its data folder, or null
};

// The folder is searched only after the run has returned, when the game has had its chance to
// save. The file is recognised by extension and not by name, so the folder should hold no other
// JSON file: with several, the last one visited would win.
Play RunPlay(const std::string& level, const std::string& script, std::uint64_t seed, const fs::path& dataDir) {
    RunOptions options;
    options.levelFile = levels / (level + ".json");
    options.script = game_run::scenarios / (script + ".txt");
    options.seed = seed;
    options.dataDir = dataDir;
    game_run::Printed printed = game_run::Run(options);
    Play p;
    p.status = printed.status;
    p.err = std::move(printed.err);
    p.dumps = std::move(printed.dumps);
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // With exceptions turned off, malformed text gives a discarded value instead of
            // throwing. That value is not null, so it still counts as a file being there.
            p.saved = json::parse(in, nullptr, false);
        }
    return p;
}

// The plain chips of a dumped board by cell; -1 for a cell without one, -2 for a hole.
struct Colours {
    // Cells are stored column by column: with h = 8, cell (2, 3) is at 2 * 8 + 3 = 19.
    int w = 0, h = 0;
    std::vector<int> id;
    // Anything outside the board reads as a hole, which lets callers look past the edge without
    // checks of their own. Ref has no such guard and needs a cell that exists.
    int At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? -2 : id[static_cast<std::size_t>(x * h + y)]; }
    int& Ref(int x, int y) { return id[static_cast<std::size_t>(x * h + y)]; }
};

Colours ColoursOf(const json& dump) {
    Colours c;
    c.w = dump["board"]["width"];
    c.h = dump["board"]["height"];
    // Each cell starts as a hole, and the cells listed in the dump overwrite it; those not listed
    // stay holes.
    c.id.assign(static_cast<std::size_t>(c.w * c.h), -2);
    for (const json& cell : dump["board"]["cells"]) {
        const json& chip = cell["chip"];
        // The null test must come first, since looking up "kind" in a null value throws.
        c.Ref(cell["x"], cell["y"]) = chip.is_null() || chip["kind"] != "SimpleChip" ? -1 : chip["id"].get<int>();
    }
    return c;
}

// Whether some chip stands in a straight line of three of its colour.
bool HasLine(const Colours& c) {
    // Each cell is tried as the end of a line with the lowest x or y, so looking in the two
    // growing directions finds every line.
    for (int x = 0; x < c.w; ++x)
        for (int y = 0; y < c.h; ++y) {
            const int id = c.At(x, y);
            // Without this, three holes or three cells without a plain chip in a row would pass
            // for a line.
            if (id < 0) continue;
            if (c.At(x + 1, y) == id && c.At(x + 2, y) == id) return true;
            if (c.At(x, y + 1) == id && c.At(x, y + 2) == id) return true;
        }
    return false;
}

// Whether a swap of two neighbouring chips of different colours would line up three.
bool HasMove(Colours c) {
    // Works on its own copy, because each candidate swap is made in place and then undone. Looking
    // only towards growing x and y tries each neighbouring pair once.
    for (int x = 0; x < c.w; ++x)
        for (int y = 0; y < c.h; ++y)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int a = c.At(x, y), b = c.At(x + dx, y + dy);
                // A neighbour beyond the edge reads as -2 and is dropped here, before the
                // unchecked Ref could index outside the grid. Swapping equal colours would change
                // nothing.
                if (a < 0 || b < 0 || a == b) continue;
                std::swap(c.Ref(x, y), c.Ref(x + dx, y + dy));
                // The whole board is searched, not just the swapped cells, so the answer means
                // something only if no line was there beforehand. Callers therefore check HasLine
                // as well.
                const bool line = HasLine(c);
                std::swap(c.Ref(x, y), c.Ref(x + dx, y + dy));
                if (line) return true;
            }
    return false;
}

enum class End { Won, Lost };

// The limit here only selects which checks apply; the level file is what sets the real one. It
// defaults to moves, so just the timed cases spell it out.
struct PlayCase {
    const char* level;
    const char* script;
    End end;
    Limitation limit = Limitation::Moves;
};

// GoogleTest finds this by argument-dependent lookup and prints the level's name for a failing
// case instead of raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.level; }

// Scene and settings store are static and outlive a test, so both are put back around each one.
// TearDown runs before the data member is destroyed, so the store is switched to memory while the
// folder's owner still exists.
class LevelEndPlays : public ::testing::TestWithParam<PlayCase> {
protected:
    void SetUp() override { host::Scene::Clear(); }
    void TearDown() override {
        host::Scene::Clear();
        host::SettingsStore::UseMemory();
    }
    TempDir data{"chipfall-ends-"};
};

TEST_P(LevelEndPlays, EndAsTheTargetAndTheLimitSay) {
    const PlayCase c = GetParam();
    const Play p = RunPlay(c.level, c.script, 3, data.path());
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);

    // After the swap: the match is resolved and nothing is decided yet.
    const json& mid = p.dumps[0];
    EXPECT_EQ(mid["page"], "Field");
    EXPECT_GE(mid["session"]["score"].get<int>(), 9);
    EXPECT_EQ(mid["session"]["swapEvent"], 1);
    // Winning cases must be undecided here too, so the win has to come after the first dump.
    EXPECT_EQ(mid["session"]["reachedTheTarget"], false);
    EXPECT_EQ(mid["session"]["outOfLimit"], false);

    const json& end = p.dumps[1];
    const json& s = end["session"];
    EXPECT_TRUE(end["board"]["cells"].empty()) << "the board is removed at the end of a level";
    EXPECT_EQ(s["isPlaying"], false);
    for (const char* counter : {"animate", "matching", "gravity"}) EXPECT_EQ(s[counter], 0) << counter;

    const int score = s["score"];
    if (c.end == End::Won) {
        // Every play is level 1, and the game's level 2 follows it.
        EXPECT_EQ(end["page"], "YouWin");
        EXPECT_EQ(s["reachedTheTarget"], true);
        // The bonus turned what was left of the limit into power-ups.
        if (c.limit == Limitation::Moves) {
            // Moves are whole and must end at exactly 0, while the time left is a fraction that
            // may pass below zero.
            EXPECT_EQ(s["movesCount"], 0);
        } else {
            EXPECT_LE(s["timeLeft"].get<double>(), 0.0);
        }
        // The dump shows what the game holds in its settings; the checks on p.saved show that it
        // also reached the disk.
        EXPECT_EQ(end["settings"]["Best_Score_1"], score);
        EXPECT_EQ(end["settings"]["Complete_1"], 1);
        ASSERT_FALSE(p.saved.is_null()) << "the win is written to the data folder";
        // Searching the serialised text finds the key at whatever depth the file nests it.
        EXPECT_NE(p.saved.dump().find("Best_Score_1"), std::string::npos) << p.saved.dump();
        EXPECT_NE(p.saved.dump().find("Complete_1"), std::string::npos) << p.saved.dump();
    } else {
        EXPECT_EQ(end["page"], "YouLose");
        EXPECT_EQ(s["reachedTheTarget"], false);
        EXPECT_EQ(s["outOfLimit"], true);
        if (c.limit == Limitation::Time) {
            EXPECT_LE(s["timeLeft"].get<double>(), 0.0);
        }
        EXPECT_TRUE(end["settings"].empty()) << "a loss saves nothing: " << end["settings"].dump();
        // A file may exist after a loss, as long as it holds no progress. The prefixes carry no
        // number, so they match for any level.
        if (!p.saved.is_null()) {
            EXPECT_EQ(p.saved.dump().find("Best_Score_"), std::string::npos) << p.saved.dump();
            EXPECT_EQ(p.saved.dump().find("Complete_"), std::string::npos) << p.saved.dump();
        }
    }
}

// Cases are named after their level, since the scripts repeat and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Targets, LevelEndPlays,
    ::testing::Values(
        // Score: the third star ends it at once, the limit above the first star is a win too.
        PlayCase{"end_score_third_star", "end_opening_line", End::Won},
        PlayCase{"end_score_first_star", "end_opening_line", End::Won},
        PlayCase{"end_score_short", "end_opening_line", End::Lost},
        PlayCase{"end_jelly", "end_opening_line", End::Won},
        PlayCase{"end_jelly_far", "end_opening_line", End::Lost},
        PlayCase{"end_jelly_time", "end_opening_line", End::Won, Limitation::Time},
        PlayCase{"end_block", "end_opening_line", End::Won},
        PlayCase{"end_block_far", "end_opening_line", End::Lost},
        PlayCase{"end_color", "end_opening_line", End::Won},
        PlayCase{"end_color_many", "end_opening_line", End::Lost},
        PlayCase{"end_sugar", "end_sugar_column", End::Won},
        PlayCase{"end_sugar_far", "end_sugar_column", End::Lost},
        PlayCase{"end_time", "end_out_of_time", End::Lost, Limitation::Time}),
    [](const ::testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.level); });

// Borrows the cleanup and the data folder. Its tests are plain TEST_F ones without a parameter, so
// they must not call GetParam.
class ShufflePlays : public LevelEndPlays {};

TEST_F(ShufflePlays, AStuckBoardIsShuffledIntoOneWithAMoveAndNoReadyMatch) {
    const Play p = RunPlay("end_stuck", "end_shuffle", 3, data.path());
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);
    const Colours before = ColoursOf(p.dumps[0]);
    // The starting board has to be truly stuck; with a move or a ready line, the shuffle would not
    // be what is being tested.
    ASSERT_FALSE(HasMove(before));
    ASSERT_FALSE(HasLine(before));

    const json& after = p.dumps[1];
    EXPECT_EQ(after["page"], "Field");
    EXPECT_EQ(after["session"]["isPlaying"], true);
    // The event count has to grow between the dumps, so the shuffle must register as board
    // activity.
    EXPECT_GT(after["session"]["eventCount"].get<int>(), p.dumps[0]["session"]["eventCount"].get<int>());
    const Colours shuffled = ColoursOf(after);
    EXPECT_TRUE(HasMove(shuffled));
    EXPECT_FALSE(HasLine(shuffled));
    EXPECT_NE(shuffled.id, before.id);
    // The same chips, rearranged.
    std::vector<int> a = before.id, b = shuffled.id;
    // Sorting drops the positions and keeps the counts: {2, 0, 1} and {1, 2, 0} both become {0, 1,
    // 2}. Holes and cells without a plain chip are compared as well.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(ShufflePlays, AnUnrepairableBoardIsLostAfterThePassLimit) {
    const Play p = RunPlay("end_unrepairable", "end_shuffle_gives_up", 3, data.path());
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 1u);
    const json& end = p.dumps[0];
    EXPECT_EQ(end["page"], "YouLose");
    EXPECT_EQ(end["session"]["isPlaying"], false);
    // This is a lower bound: a loss declared after fewer than 151 board events fails here.
    EXPECT_GE(end["session"]["eventCount"].get<int>(), 151);
    EXPECT_TRUE(end["settings"].empty());
}

}  // namespace
