#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/game_run.h"

// The board at rest for a while, then one kind of input: whatever reads that input must act on
// it as on the first frame of the level, however long the board stood still before.

namespace {

using nlohmann::json;

struct AfterRest {
    const char* name;
    const char* lines;  // played after a dump of the resting board; a dump follows
    std::function<void(const json& before, const json& after)> check;
};

const AfterRest afterRest[]{
    {"AKeyShowsTheCursor", "key Left\n",
     [](const json& before, const json& after) {
         EXPECT_FALSE(before.contains("cursor"));
         EXPECT_TRUE(after.contains("cursor"));
     }},
    {"AControllerButtonShowsTheCursor", "button dpleft\n",
     [](const json&, const json& after) { EXPECT_TRUE(after.contains("cursor")); }},
    {"TheBackKeyPauses", "key Escape\nwait frames 30\n",
     [](const json&, const json& after) { EXPECT_EQ(after["page"], "Pause"); }},
    {"TheControllersBackButtonPauses", "button b\nwait frames 30\n",
     [](const json&, const json& after) { EXPECT_EQ(after["page"], "Pause"); }},
    {"ADragAsksForASwap", "swap 0 0 Top\nwait quiet\n",
     [](const json& before, const json& after) {
         EXPECT_GT(after["session"]["eventCount"].get<int>(), before["session"]["eventCount"].get<int>());
     }},
    {"AClickPressesAPageButton", "press Pause\nwait frames 30\n",
     [](const json&, const json& after) { EXPECT_EQ(after["page"], "Pause"); }},
    {"TheCursorMovesAfterRestingShown", "key Left\nwait quiet 2\nkey Right\n",
     [](const json&, const json& after) { EXPECT_TRUE(after.contains("cursor")); }},
};

void PrintTo(const AfterRest& c, std::ostream* out) { *out << c.name; }

class InputAfterRest : public ::testing::TestWithParam<AfterRest> {};

TEST_P(InputAfterRest, IsActedOnAtOnce) {
    const AfterRest& c = GetParam();
    const std::string toTheBoard =
        "wait frames 40\nkey Down\nkey Return\nwait page LevelList\nwait frames 30\nkey Return\n"
        "wait page LevelSelectPopup\nwait frames 30\nkey Return\nwait page Field\nwait quiet 3\n";
    // The pointer takes the device back, so the cursor hides before the board rests.
    const game_run::Printed p = game_run::RunLines(toTheBoard + "swap 0 0 Top\nwait quiet 3\ndump\n" + c.lines + "dump\n");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);
    c.check(p.dumps[0], p.dumps[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, InputAfterRest, ::testing::ValuesIn(afterRest),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
