/*
 * Checks that a recorded play can be played back to the same final state, and that a recording
 * which does not fit is refused or stopped with one line. Recordings come from tests/replays or
 * are made here by Record, which drives the game frame by frame with a ReplayRecorder attached.
 * PlayBack then runs a file through RunReplay, and its output is compared with the recording's
 * last dump line. Scene, input, settings and level are global state, so Clean resets them between
 * recording, playing and the next test. Status 0 is a faithful play, 2 a refusal and 3 a play that
 * went another way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/program_run.h"
#include "../support/temp_dir.h"
#include "core/level_profile.h"
#include "game/game_scene.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "tools/program_version.h"
#include "tools/replay_file.h"
#include "tools/replay_player.h"
#include "tools/replay_recorder.h"
#include "tools/settings_file.h"
#include "tools/window_game.h"

namespace {

namespace fs = std::filesystem;
using program_run::Slurp;

// The replays under tests/replays, each recorded in the window and ending with the state the
// window reached.
const fs::path replays = fs::path(CHIPFALL_TEST_DATA_DIR).parent_path() / "replays";

struct Replayed {
    int status = -1;
    std::string out;
    std::string err;
};

// The last "dump" line of a recording: the state the play must end in.
std::string RecordedDump(const fs::path& file) {
    std::istringstream lines(Slurp(file));
    std::string dump;
    // The loop does not stop at the first hit, so the last dump wins. A file without one gives an
    // empty string, which callers must not take for a state.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("dump ")) dump = line.substr(5);
    return dump;
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // Runs before and after each test and at the end of Record. The playback that follows a
    // recording therefore starts with no scene, listener, pressed key or setting left from it, and
    // must rebuild everything from the file.
    static void Clean() {
        host::Scene::Clear();
        host::Input::SetFeedListener({});
        host::Input::Reset();
        host::SettingsStore::UseMemory();
        LevelProfile::main.reset();
    }

    // Uses fresh streams for each call, so `out` and `err` belong to this play alone. A test
    // passes another `assets` folder to play a recording against other level files.
    Replayed PlayBack(const fs::path& file, const fs::path& assets = DefaultAssetsDir()) {
        RunOptions o;
        o.replay = file;
        o.assets = assets;
        std::ostringstream out, err;
        Replayed r;
        r.status = RunReplay(o, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // A copy of `file` whose first line starting with `prefix` is `edit`ed (an empty result
    // takes the line out).
    fs::path Spoilt(const fs::path& file, const std::string& prefix,
                    const std::function<std::string(const std::string&)>& edit) {
        std::istringstream lines(Slurp(file));
        std::string text;
        bool done = false;
        for (std::string line; std::getline(lines, line);) {
            // Only the first matching line is changed; later ones with the same prefix are copied
            // as they are.
            if (!done && line.starts_with(prefix)) {
                done = true;
                // The result may hold a line break and so add lines, as the "after the end" case
                // does with "\nstep 0.1".
                line = edit(line);
                // Skipping here leaves out the line break too; otherwise an empty line would stay
                // in the file.
                if (line.empty()) continue;
            }
            text += line + "\n";
        }
        // If the recording no longer had such a line, the copy would equal it, and the caller's
        // test would fail for a reason hard to see.
        EXPECT_TRUE(done) << "no line starts with " << prefix;
        // The case tables build all their copies before the first one is played, so each copy
        // needs a name of its own.
        const fs::path copy = tmp.path() / ("spoilt" + std::to_string(++copies_) + ".replay");
        std::ofstream(copy, std::ios::binary) << text;
        return copy;
    }
    fs::path Spoilt(const fs::path& file, const std::string& prefix, const std::string& with) {
        return Spoilt(file, prefix, [with](const std::string&) { return with; });
    }

    TempDir tmp{"chipfall-replay-"};
    int copies_ = 0;
};

// ---- Plays recorded in the window ----

TEST_F(ReplayTest, EveryWindowRecordingReplaysToTheStateTheWindowReached) {
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(replays)) {
        if (entry.path().extension() != ".replay") continue;
        ++found;
        SCOPED_TRACE(entry.path().filename().string());
        const Replayed r = PlayBack(entry.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string expected = RecordedDump(entry.path());
        // Without a dump line the comparison below would only ask for an empty line.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(r.out, expected + "\n");
    }
    // Keeps the test from passing when the folder holds no recordings.
    EXPECT_GT(found, 0);
}

// ---- Recorded here, the way the window records ----

// A play recorded in process as `chipfall play --record` does it, with frames of uneven
// length, from a settings file that already holds progress.
class RecordedPlayTest : public ReplayTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Sets up a game over a saved settings file, lets `play` drive it through the `step` it is
    // given, and returns the finished recording. Input that `play` sets before calling `step`
    // belongs to the frame that call runs. The world is cleaned before the return, so nothing of
    // the live game can help the playback.
    fs::path Record(const std::function<void(const std::function<void()>& step)>& play) {
        const fs::path data = tmp.path() / "data";
        fs::create_directories(data);
        host::SettingsStore::OpenFile(SettingsFilePath(data).string());
        host::SettingsStore::SetInt("Best_Score_1", 7);
        host::SettingsStore::SetFloat("music", 0.5f);
        // The settings must be in the file before the game starts, because game.dataDir names the
        // same folder.
        host::SettingsStore::Save();

        const fs::path file = tmp.path() / "play.replay";
        ReplayRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.Open(file, error)) << error;
        ResetHeadlessWorld(0);
        host::Input::SetScreenSize(540, 960);  // as the window does when it opens
        WindowGameOptions game;
        game.assets = DefaultAssetsDir();
        game.dataDir = data;
        game.levelNumber = 1;
        game.seed = 77;
        Replay header;
        header.version = ProgramVersion::Version();
        header.commit = ProgramVersion::Commit();
        header.seed = game.seed;
        header.width = host::Screen::width();
        header.height = host::Screen::height();
        header.startLevel = game.levelNumber;
        // Starting the game fills header.settings, so the recorder can begin only after this call.
        // The two values stored above must be the only ones, hence the size of 2.
        EXPECT_TRUE(StartWindowGame(game, false, error, &header.settings)) << error;
        EXPECT_EQ(header.settings.size(), 2u);
        recorder.Begin(header, game.assets);
        int frame = 0;
        const auto step = [&] {
            // Lengths go round in threes: 1/60 s, then 4 ms more, then 8 ms more, about 0.0167,
            // 0.0207 and 0.0247 s. A playback that assumed an even frame rate would drift away
            // from the recording.
            const double seconds = 1.0 / 60.0 + 0.004 * (frame++ % 3);
            // The recorder gets the length before the clock moves. AfterFrame comes last, when the
            // scene has run the frame and its result can be read.
            recorder.Step(seconds);
            host::Clock::Advance(seconds);
            host::Scene::Frame();
            recorder.AfterFrame();
        };
        play(step);
        EXPECT_TRUE(recorder.End());
        Clean();
        return file;
    }

    // Waits `frames` frames.
    static void Wait(const std::function<void()>& step, int frames) {
        for (int i = 0; i < frames; ++i) step();
    }

    // Swaps the first move the board offers, as a mouse does.
    static void SwapAMove(const std::function<void()>& step) {
        // Frames average about 0.0207 s, so 150 of them are 3.1 s of game time. The wait also lets
        // an earlier swap finish before moves are looked for.
        Wait(step, 150);  // the level's start and a quiet board
        const std::vector<Move> moves = SessionAssistant::main->FindMoves();
        // A failed ASSERT leaves this helper only; the calling play goes on and the recording is
        // still finished.
        ASSERT_FALSE(moves.empty());
        const Move& m = moves.front();
        // The columns are compared first, and the rows only when they are equal. Rows count
        // upwards, so a move from (2, 3) to (2, 4) is Top.
        const Side side = m.toX > m.fromX ? Side::Right : m.toX < m.fromX ? Side::Left : m.toY > m.fromY ? Side::Top : Side::Bottom;
        ASSERT_TRUE(ScriptedInput::Swap(step, m.fromX, m.fromY, side));
    }
};

TEST_P(RecordedPlayTest, ReplaysToTheIdenticalFinalState) {
    const std::string kind = GetParam();
    const fs::path file = Record([&](const std::function<void()>& step) {
        if (kind == "mouse") {
            // Each swap looks for moves anew, since the one before has changed the board.
            for (int i = 0; i < 3; ++i) SwapAMove(step);
        } else if (kind == "touch") {
            Wait(step, 90);
            const auto at = ScriptedInput::CellScreenPoint(2, 2);
            ASSERT_TRUE(at);
            host::Input::TouchDown(0, at->x, at->y);
            step();
            // The finger goes right in four moves of 20 pixels, one per frame, and lifts at the
            // same 80 pixels where the last move ended.
            for (int i = 1; i <= 4; ++i) {
                host::Input::TouchMove(0, at->x + 20.0f * static_cast<float>(i), at->y);
                step();
            }
            host::Input::TouchUp(0, at->x + 80, at->y);
            step();
        } else {
            // The debug overlay shown and hidden, the window resized, and a swap after it.
            host::Input::SetKey(host::KeyCode::F1, true);
            step();
            host::Input::SetKey(host::KeyCode::F1, false);
            Wait(step, 30);
            // The swap that follows must find its cells at the new size, so the playback has to
            // repeat the resize at the same frame.
            host::Input::SetScreenSize(600, 900);
            Wait(step, 30);
            SwapAMove(step);
        }
        // About 4 s more, for the last gesture to play out before the final state is recorded.
        Wait(step, 200);
    });
    const std::string text = Slurp(file);
    EXPECT_NE(text.find("\nlevel 1 fnv1a64:"), std::string::npos);
    EXPECT_NE(text.find("\ncheck "), std::string::npos);
    // This is 1/60 + 0.004 with enough digits to read back as the same double. A rounded length
    // would move the clock differently in the playback.
    EXPECT_NE(text.find("\nstep 0.020666666666666667\n"), std::string::npos) << "the uneven frames";

    const Replayed r = PlayBack(file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, RecordedDump(file) + "\n");
    const nlohmann::json dump = nlohmann::json::parse(r.out);
    // Clean emptied the settings after the recording and PlayBack names no data folder, so the 7
    // can only come from the file's header.
    EXPECT_EQ(dump["settings"]["Best_Score_1"], 7) << "the recorded settings came back";
    // The touch drag starts at a fixed cell instead of a move from FindMoves, so it need not lead
    // to a swap.
    if (kind != "touch") {
        EXPECT_GE(dump["session"]["swapEvent"].get<int>(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Gestures, RecordedPlayTest, ::testing::Values("mouse", "touch", "overlay-and-resize"),
                         [](const auto& param) {
                             std::string name = param.param;
                             // Test names may hold letters, digits and underscores only, so
                             // "overlay-and-resize" becomes "overlayandresize".
                             std::erase(name, '-');
                             return name;
                         });

// ---- Refusals and desyncs ----

TEST_F(ReplayTest, ARecordingOfAnotherVersionOrLevelIsRefusedBeforeItPlays) {
    const fs::path recorded = replays / "level1_window.replay";
    // An assets folder whose level 1 is not the one the play was recorded with.
    const fs::path changed = tmp.path() / "changed";
    fs::create_directories(changed / "levels");
    // The added space leaves the JSON's meaning alone but changes the file's bytes, which shows
    // that the recorded hash covers the text and not the parsed level.
    std::ofstream(changed / "levels" / "001.json") << Slurp(DefaultAssetsDir() / "levels" / "001.json") << " ";
    const fs::path empty = tmp.path() / "empty";
    fs::create_directories(empty);

    struct Case {
        const char* what;
        fs::path file;
        fs::path assets;
        std::string fragment;
    };
    const std::vector<Case> cases{
        {"version", Spoilt(recorded, "version ", "version 9.9.9"), DefaultAssetsDir(),
         "recorded by chipfall 9.9.9"},
        {"level file", recorded, changed, "line 9: recorded with another level 1 than"},
        {"no level file", recorded, empty, "line 9: the play needs level 1, but"},
        {"format", Spoilt(recorded, "chipfall-replay", "chipfall-replay 2"), DefaultAssetsDir(),
         "line 1: not a replay format this program reads"},
        {"not a replay", Spoilt(recorded, "chipfall-replay", "hello"), DefaultAssetsDir(), "line 1: not a chipfall replay"},
        {"header", Spoilt(recorded, "seed ", "seed many"), DefaultAssetsDir(), "line 4: expected seed S"},
        {"settings", Spoilt(recorded, "settings ", "settings [1]"), DefaultAssetsDir(),
         "line 7: the settings are not a JSON object"},
        {"step", Spoilt(recorded, "step ", "step -1"), DefaultAssetsDir(), ": expected step SECONDS"},
        {"button", Spoilt(recorded, "button down", "button sideways"), DefaultAssetsDir(), ": expected button down|up"},
        {"unknown", Spoilt(recorded, "step ", "jump 3"), DefaultAssetsDir(), ": unknown line 'jump'"},
        {"after the end", Spoilt(recorded, "end ", [](const std::string& line) { return line + "\nstep 0.1"; }), DefaultAssetsDir(),
         ": nothing may follow the end line"},
        {"unreadable", tmp.path() / "missing.replay", DefaultAssetsDir(), "cannot read the replay"},
    };
    for (const Case& c : cases) {
        const Replayed r = PlayBack(c.file, c.assets);
        EXPECT_EQ(r.status, 2) << c.what;
        // No state is printed, not even for a bad line far down in the file, unlike the plays that
        // go another way below.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    }
}

TEST_F(ReplayTest, ARecordingThatCannotBeWrittenIsRefusedBeforeTheWindowOpens) {
    const program_run::Output o =
        program_run::Chipfall(tmp.path(), {"play", "--record", "/nonexistent-folder/play.replay"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "chipfall play: cannot write the recording /nonexistent-folder/play.replay\n");
}

TEST_F(ReplayTest, ARecordingLostToAFullDiskIsReportedAtTheEnd) {
    ReplayRecorder recorder;
    std::string error;
    // On Linux /dev/full opens like any file but refuses what is written to it for lack of space.
    // Open therefore succeeds, and the loss can show only later, in what End returns.
    ASSERT_TRUE(recorder.Open("/dev/full", error)) << error;
    Replay header;
    header.width = 540;
    header.height = 960;
    recorder.Begin(header, DefaultAssetsDir());
    // One input change and one frame give the recorder something to write besides the header.
    host::Input::SetPointer(1, 2, true);
    recorder.Step(1.0 / 60);
    host::Clock::Advance(1.0 / 60);
    recorder.AfterFrame();
    EXPECT_FALSE(recorder.End());
}

TEST_F(ReplayTest, APlayThatGoesAnotherWayStopsAtTheFirstCheckThatSeesIt) {
    const fs::path recorded = replays / "level1_window.replay";
    struct Case {
        const char* what;
        fs::path file;
        std::string fragment;
    };
    const std::vector<Case> cases{
        // One press fewer: the play goes another way.
        {"input", Spoilt(recorded, "button down", ""), "the replay went another way by frame"},
        {"check", Spoilt(recorded, "check 120 ",
                [](const std::string& line) {
                    // The score is the fourth word. The number before it is read as text to keep
                    // its digits, and `rest` keeps its leading space, so "check 120 R 40 5 9"
                    // becomes "check 120 R 99999 5 9".
                    std::istringstream words(line);
                    std::string check, frame, random;
                    words >> check >> frame >> random;
                    std::string score, rest;
                    words >> score;
                    std::getline(words, rest);
                    return check + " " + frame + " " + random + " 99999" + rest;
                }),
         "(recorded score 99999 against"},
        {"final state", Spoilt(recorded, "dump ",
                [](const std::string& line) {
                    // 13 is the length of "movesCount": with its quotes and colon, so `at` is the
                    // value's first digit. The next line replaces all its digits: 12 and 7 both
                    // become 77.
                    const std::size_t at = line.find("\"movesCount\":") + 13;
                    return line.substr(0, at) + "77" + line.substr(line.find_first_not_of("0123456789", at));
                }),
         "another state: session.movesCount 77 against"},
        {"frames", Spoilt(recorded, "end ", "end 5"), "the play ended after 5 frames against"},
    };
    for (const Case& c : cases) {
        const Replayed r = PlayBack(c.file);
        // 3 tells a play that ran and differed from a file refused beforehand, which gives 2.
        EXPECT_EQ(r.status, 3) << c.what;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        // The state it reached is printed all the same, to compare with the recording's.
        EXPECT_TRUE(nlohmann::json::accept(r.out)) << c.what;
    }
}

TEST_F(ReplayTest, ACutShortRecordingPlaysUpToWhereItStops) {
    const fs::path recorded = replays / "level1_window.replay";
    std::string text = Slurp(recorded);
    // The find gives the line break before the check, and the + 1 keeps it, so the text ends with
    // a whole line. The check, the dump and the end line are gone, but the steps of all 600 frames
    // remain. Were the check not found, npos + 1 would wrap to 0 and leave an empty text.
    text = text.substr(0, text.find("\ncheck 600 ") + 1);
    const fs::path cut = tmp.path() / "cut.replay";
    std::ofstream(cut, std::ios::binary) << text;
    const Replayed r = PlayBack(cut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 600);
}

TEST_F(ReplayTest, EveryLineReadsBackAsItWasWritten) {
    using K = host::InputChange::Kind;
    // One entry for each kind of line, with input in five forms. The values are ones a careless
    // writer would lose: floats with many digits, a very small one and the largest 64-bit number.
    std::vector<ReplayEntry> entries(10);
    entries[0].kind = ReplayEntry::Kind::Level;
    entries[0].level = 12;
    entries[0].levelHash = "fnv1a64:00ff00ff00ff00ff";
    entries[1].kind = ReplayEntry::Kind::Input;
    // These braces fill the fields by position, so reordering the members of host::InputChange
    // would change what the entries mean.
    entries[1].input = {K::PointerPosition, {0.1f, 1234.5678f}};
    entries[2].kind = ReplayEntry::Kind::Input;
    entries[2].input = {K::PointerButton, {}, true};
    entries[3].kind = ReplayEntry::Kind::Input;
    entries[3].input = {K::TouchMove, {1e-7f, 3.0f}, false, 7};
    entries[4].kind = ReplayEntry::Kind::Input;
    entries[4].input = {K::Key, {}, false, 0, host::KeyCode::F1};
    entries[5].kind = ReplayEntry::Kind::Input;
    entries[5].input.kind = K::ScreenSize;
    entries[5].input.width = 1080;
    entries[5].input.height = 1920;
    entries[6].kind = ReplayEntry::Kind::Step;
    // As a double this sum is 0.30000000000000004, not 0.3, so a writer that rounds would be
    // caught.
    entries[6].seconds = 0.1 + 0.2;
    entries[7].kind = ReplayEntry::Kind::Check;
    // 18446744073709551615 is 2^64 - 1. It fits neither a signed 64-bit number nor, exactly, a
    // double, so it has to be written and read as unsigned.
    entries[7].check = {600, 18446744073709551615ull, 1234, 3, 99, ""};
    entries[8].kind = ReplayEntry::Kind::Dump;
    entries[8].dump = R"({"frame":3,"page":"Field"})";
    entries[9].kind = ReplayEntry::Kind::End;
    entries[9].frames = 3;
    Replay written;
    written.version = "1.2.3";
    written.commit = "unknown";
    written.seed = 18446744073709551615ull;
    written.width = 540;
    written.height = 960;
    // One setting of each type; the text holds a space, which must not split the header line.
    written.settings = {{"a", 1}, {"b", 0.1f}, {"c", std::string("x y")}};
    written.playerAdverts = true;
    written.advertArgs = {"--ad-b", "empty", "--ad-video", "2.5"};
    std::string text = FormatReplayHeader(written);
    for (const ReplayEntry& e : entries) text += FormatReplayEntry(e);

    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, read, error)) << error;
    EXPECT_EQ(read.version, "1.2.3");
    EXPECT_EQ(read.seed, written.seed);
    // `written` never had a start level, and that has to read back as unset, not as level 0.
    EXPECT_FALSE(read.startLevel);
    EXPECT_EQ(read.settings, written.settings);
    EXPECT_TRUE(read.playerAdverts);
    EXPECT_EQ(read.advertArgs, written.advertArgs);
    ASSERT_EQ(read.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Comparing the written form covers just the fields that each kind puts on its line. A
        // value rounded in writing could look equal here, so the exact numbers are checked again
        // below.
        EXPECT_EQ(FormatReplayEntry(read.entries[i]), FormatReplayEntry(entries[i])) << i;
        EXPECT_EQ(read.entries[i].line, static_cast<int>(9 + i));
    }
    EXPECT_EQ(read.entries[1].input.position.y, 1234.5678f);
    EXPECT_EQ(read.entries[3].input.position.x, 1e-7f);
    EXPECT_EQ(read.entries[6].seconds, 0.1 + 0.2);
}

}  // namespace
