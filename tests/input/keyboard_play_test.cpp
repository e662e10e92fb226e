/*
 * Feeds made-up key, controller button, stick and pointer state straight into the input layer, or
 * runs whole scripted games, and checks what comes out. The direct tests share one cycle: set the
 * state, advance the clock by a frame so that it becomes that frame's input, then query it. Input
 * and clock are static, so the fixture resets both before each of those tests. The scripted tests
 * read nothing from the live input; they compare the JSON dumps that the script asked for, in
 * script order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/game_run.h"
#include "../support/temp_dir.h"
#include "host/clock.h"
#include "host/input.h"
#include "tools/assets_dir.h"

// Playing without a mouse: what keys and controller buttons mean, and whole plays that open a
// level from the main page and win it with keys or buttons alone.

namespace {

using host::Input;
using host::Nav;
using nlohmann::json;

// A press set through Input can be queried only after Frame() has run, so each test alternates the
// two.
class NavigationInput : public ::testing::Test {
protected:
    // A key left held by an earlier test would otherwise still be held here, and its next press
    // would not count as going down.
    void SetUp() override {
        host::Clock::Reset();
        Input::Reset();
    }
    // Everything fed so far becomes this frame's input.
    static void Frame() { host::Clock::Advance(1.0 / 60.0); }
};

struct Binding {
    const char* name;  // a key's or a controller button's name, as scripts write it
    bool pad;
    Nav nav;
};

class NavigationBinding : public NavigationInput, public ::testing::WithParamInterface<Binding> {};

// The same body covers both devices: the name is resolved by the table that fits the device, and
// everything after the first Frame() is checked alike.
TEST_P(NavigationBinding, MeansItsCommandForOneFrameAndNoOther) {
    const Binding b = GetParam();
    if (b.pad) {
        host::PadButton button{};
        ASSERT_TRUE(host::PadButtonFromName(b.name, button));
        Input::SetPadButton(button, true);
    } else {
        host::KeyCode key{};
        ASSERT_TRUE(host::KeyFromName(b.name, key));
        Input::SetKey(key, true);
    }
    Frame();
    // Despite its name, this must also be true for a controller button.
    EXPECT_TRUE(Input::AnyKeyDown()) << b.name;
    // Comparing with n == b.nav checks the misses along with the hit: for Escape, Cancel must be
    // true and the other six commands false.
    for (Nav n : {Nav::Up, Nav::Down, Nav::Left, Nav::Right, Nav::Confirm, Nav::Cancel, Nav::Next})
        EXPECT_EQ(Input::NavDown(n), n == b.nav) << b.name << " as command " << static_cast<int>(n);
    EXPECT_EQ(Input::lastDevice(), b.pad ? host::InputDevice::Controller : host::InputDevice::Keyboard);
    Frame();  // held, but no longer went down
    // No release was fed, so the key is still held; only the moment of going down is over.
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::NavDown(b.nav));
}

// Several inputs may share a command, as Return and Space do for Confirm, or b and start for
// Cancel. The device prefix in the test name, as in Key_Up and Pad_dpup, tells the two kinds apart
// in a report.
INSTANTIATE_TEST_SUITE_P(KeysAndButtons, NavigationBinding,
                         ::testing::Values(Binding{"Up", false, Nav::Up}, Binding{"Down", false, Nav::Down},
                                           Binding{"Left", false, Nav::Left}, Binding{"Right", false, Nav::Right},
                                           Binding{"Return", false, Nav::Confirm},
                                           Binding{"Space", false, Nav::Confirm},
                                           Binding{"Escape", false, Nav::Cancel}, Binding{"Tab", false, Nav::Next},
                                           Binding{"dpup", true, Nav::Up}, Binding{"dpdown", true, Nav::Down},
                                           Binding{"dpleft", true, Nav::Left}, Binding{"dpright", true, Nav::Right},
                                           Binding{"a", true, Nav::Confirm}, Binding{"b", true, Nav::Cancel},
                                           Binding{"start", true, Nav::Cancel}, Binding{"back", true, Nav::Next}),
                         [](const auto& param) { return std::string(param.param.pad ? "Pad_" : "Key_") + param.param.name; });

TEST_F(NavigationInput, ACommandTakenByOneReaderIsGoneForTheNext) {
    Input::SetKey(host::KeyCode::Escape, true);
    Frame();
    ASSERT_TRUE(Input::NavDown(Nav::Cancel));
    // Consuming takes effect within the current frame: the check below runs without another
    // Frame().
    Input::ConsumeNav(Nav::Cancel);
    EXPECT_FALSE(Input::NavDown(Nav::Cancel));
    // The release gets a frame of its own, so the following press is seen as going down again and
    // not as the same hold.
    Input::SetKey(host::KeyCode::Escape, false);
    Frame();
    Input::SetKey(host::KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::NavDown(Nav::Cancel)) << "a new press is a new command";
}

// The steps form one continuous movement and their order matters: -0.4 does not press when coming
// from rest, but keeps the button held when coming back from -0.6. At -0.2 it lets go. Negative y
// is up, so 0.7 must leave StickUp released.
TEST_F(NavigationInput, TheStickPressesPastHalfWayAndLetsGoBelowAThird) {
    const struct {
        float y;
        bool held;
    } steps[]{{-0.4f, false}, {-0.6f, true}, {-0.4f, true}, {-0.2f, false}, {0.7f, false}};
    for (const auto& s : steps) {
        Input::SetPadStick(0, s.y);
        Frame();
        EXPECT_EQ(Input::GetPadButton(host::PadButton::StickUp), s.held) << "stick at y " << s.y;
    }
    // The stick still stands at the last step's 0.7, which counts as down.
    EXPECT_TRUE(Input::GetPadButton(host::PadButton::StickDown));
}

// DpadUp is never released here, so a button that is merely held must not keep the controller as
// the last device once the pointer moves.
TEST_F(NavigationInput, ThePointerTakesTheDeviceBack) {
    Input::SetPadButton(host::PadButton::DpadUp, true);
    Frame();
    EXPECT_EQ(Input::lastDevice(), host::InputDevice::Controller);
    Input::SetPointerPosition(100, 200);
    Frame();
    EXPECT_EQ(Input::lastDevice(), host::InputDevice::Pointer);
}

// Casting each number below the count to the enum relies on the values running from 0 without
// gaps. A name shared by two keys would fail too, since one of them would read back as the other.
TEST(KeyNames, ReadBackAsWrittenAndRefuseTheUnknown) {
    for (int k = 0; k < host::keyCount; ++k) {
        host::KeyCode key{};
        ASSERT_TRUE(host::KeyFromName(host::KeyName(static_cast<host::KeyCode>(k)), key));
        EXPECT_EQ(static_cast<int>(key), k);
    }
    for (int b = 0; b < host::padButtonCount; ++b) {
        host::PadButton button{};
        ASSERT_TRUE(host::PadButtonFromName(host::PadButtonName(static_cast<host::PadButton>(b)), button));
        EXPECT_EQ(static_cast<int>(button), b);
    }
    host::KeyCode key{};
    host::PadButton button{};
    // The accepted spelling is "Return", and button names are case-sensitive: "a" is known, "A" is
    // not.
    EXPECT_FALSE(host::KeyFromName("Enter", key));
    EXPECT_FALSE(host::PadButtonFromName("A", button));
}

// --- Whole plays ------------------------------------------------------------------------------

game_run::Printed Play(const std::string& script, const std::optional<std::filesystem::path>& dataDir = {}) {
    // A fixed seed lets a script written for a particular board meet that same board on each run.
    RunOptions options;
    options.seed = 5;
    options.script = game_run::scenarios / script;
    options.dataDir = dataDir;
    return game_run::Run(options);
}

class WinWithout : public ::testing::TestWithParam<const char*> {};

TEST_P(WinWithout, AMouseFromTheMainPage) {
    const game_run::Printed p = Play(GetParam());
    ASSERT_EQ(p.status, 0) << p.err;
    // back() on an empty list is undefined, so a script without a dump has to stop here.
    ASSERT_FALSE(p.dumps.empty());
    const json& last = p.dumps.back();
    EXPECT_EQ(last["page"], "YouWin");
    EXPECT_TRUE(last["session"]["reachedTheTarget"].get<bool>());
}

// Test names may not contain a dot, so only the leading word is kept: four letters give "keys",
// seven give "buttons".
INSTANTIATE_TEST_SUITE_P(KeysOrButtons, WinWithout,
                         ::testing::Values("keys_win_level1.txt", "buttons_win_level1.txt"),
                         [](const auto& param) { return std::string(param.param).substr(0, param.param[0] == 'k' ? 4 : 7); });

// Opens a level by keys alone. Each page is awaited by name before the next key is sent, and the
// final quiet wait lets the board settle. It ends with a line break, so tests append their own
// commands directly.
const std::string toTheBoard =
    "wait frames 40\nkey Down\nkey Return\nwait page LevelList\nwait frames 30\nkey Return\n"
    "wait page LevelSelectPopup\nwait frames 30\nkey Return\nwait page Field\nwait quiet\n";

// The first Left only reveals the cursor, so its position in the second dump is the base for the
// rest: the next Left lowers x by 1 and Up raises y by 1, y growing upwards.
TEST(BoardCursor, ShowsOnTheFirstKeyMovesOnTheNextAndGoesWithThePointer) {
    const game_run::Printed p =
        game_run::RunLines(toTheBoard + "dump\nkey Left\ndump\nkey Left\ndump\nkey Up\ndump\nswap 0 0 Top\ndump\n");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 5u);
    EXPECT_FALSE(p.dumps[0].contains("cursor"));
    const json& shown = p.dumps[1]["cursor"];
    EXPECT_EQ(p.dumps[2]["cursor"]["x"], shown["x"].get<int>() - 1);
    EXPECT_EQ(p.dumps[3]["cursor"]["y"], shown["y"].get<int>() + 1);
    EXPECT_FALSE(p.dumps[4].contains("cursor")) << "a drag hides the cursor";
}

// Up reveals the cursor and Return picks up the chip under it. The 30 frames after each Escape
// give a pause page time to open, so finding Field in the second dump means that the first Escape
// did not pause.
TEST(BoardCursor, TheBackKeyPutsAChipDownBeforeItPausesTheGame) {
    const game_run::Printed p = game_run::RunLines(toTheBoard + "key Up\nkey Return\ndump\nkey Escape\nwait frames 30\ndump\n"
                                                       "key Escape\nwait frames 30\ndump\n");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 3u);
    EXPECT_TRUE(p.dumps[0]["cursor"]["holding"].get<bool>());
    EXPECT_EQ(p.dumps[1]["page"], "Field");
    EXPECT_FALSE(p.dumps[1]["cursor"]["holding"].get<bool>());
    EXPECT_EQ(p.dumps[2]["page"], "Pause");
}

// Escape has a different job here than on the board: with the focus on the buttons it only hands
// the keys back, and the page stays Field.
TEST(PageFocus, TabReachesTheBoardPagesButtonsAndTheBackKeyReturnsToTheBoard) {
    const game_run::Printed p = game_run::RunLines(toTheBoard + "key Up\nkey Tab\ndump\nkey Escape\nwait frames 30\ndump\n"
                                                       "key Tab\nkey Return\nwait frames 30\ndump\n");
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 3u);
    EXPECT_FALSE(p.dumps[0].contains("cursor")) << "the focus is on the page's buttons";
    EXPECT_EQ(p.dumps[1]["page"], "Field");
    EXPECT_TRUE(p.dumps[1].contains("cursor")) << "Escape gave the keys back to the board";
    EXPECT_EQ(p.dumps[2]["page"], "Pause") << "Return pressed the focused pause button";
}

// Counts only files with an all-digit name, such as 12.json, and takes the count as the last
// level's number, which needs the numbering to run from 1 without gaps.
TEST(PageFocus, TheMapScrollsToTheFocusedLevel) {
    int levels = 0;
    for (const auto& e : std::filesystem::directory_iterator(DefaultAssetsDir() / "levels"))
        if (e.path().extension() == ".json" && e.path().stem().string().find_first_not_of("0123456789") == std::string::npos)
            ++levels;
    ASSERT_GT(levels, 20) << "a map long enough to scroll";
    const std::string last = std::to_string(levels);
    TempDir data;
    json values = json::object();
    // Every level but the last is marked complete.
    for (int level = 1; level < levels; ++level) values["Complete_" + std::to_string(level)] = 1;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(data.path() / "settings.json") << json{{"values", values}, {"version", 1}}.dump() << "\n";
    std::string lines = "wait frames 40\nkey Down\nkey Return\nwait page LevelList\nwait frames 60\nkey Down\ndump\n";
    // Integer division: 22 levels give 7 presses, each followed by 20 frames before the next.
    for (int i = 0; i < levels / 3; ++i) lines += "key Up\nwait frames 20\n";
    lines += "dump\n";
    const game_run::Printed p = game_run::RunLines(lines, data.path());
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(p.dumps.size(), 2u);
    // Compares whole names, so "1" is not found in "10" or "21".
    auto shows = [](const json& dump, const std::string& name) {
        for (const auto& b : dump["buttons"])
            if (b == name) return true;
        return false;
    };
    EXPECT_TRUE(shows(p.dumps[0], last)) << p.dumps[0]["buttons"];
    // Level 1 must be out of view at first, or finding it in the second dump would not prove any
    // scrolling.
    EXPECT_FALSE(shows(p.dumps[0], "1")) << p.dumps[0]["buttons"];
    EXPECT_TRUE(shows(p.dumps[1], "1")) << "the map followed the focus up: " << p.dumps[1]["buttons"];
}

// The calmer motion changes only what is drawn: the same play gives the same board and score.
TEST(CalmMotion, PlaysTheSameGame) {
    // Index 0 holds the play with calmMotion at 0, index 1 the one with it at 1; seed, level and
    // script are the same for both.
    std::vector<json> plays[2];
    for (int calm = 0; calm < 2; ++calm) {
        TempDir data;
        std::ofstream(data.path() / "settings.json")
            << R"({"values": {"calmMotion": )" << calm << R"(}, "version": 1})" << "\n";
        RunOptions options;
        options.seed = 3;
        options.levelFile = game_run::testData / "levels" / "timed_random.json";
        options.script = game_run::scenarios / "timed_to_the_end.txt";
        options.dataDir = data.path();
        game_run::Printed p = game_run::Run(options);
        ASSERT_EQ(p.status, 0) << p.err;
        // The settings are the one input that differs on purpose, so they are left out of the
        // comparison.
        for (json& d : p.dumps) d.erase("settings");
        plays[calm] = std::move(p.dumps);
    }
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(plays[0].empty());
    EXPECT_EQ(plays[0], plays[1]);
}

}  // namespace
