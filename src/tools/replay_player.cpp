/*
 * Plays a recording back without a window and compares it with what was recorded. The entries are
 * walked twice: a first pass only checks the hashes of the level files the play needs, and a
 * second one, after the world is reset and the game started, feeds input, runs frames and
 * compares. Everything that can refuse the recording comes before the second pass, so a refused
 * one never plays a frame. The game's state lives in globals such as the clock, the scene and the
 * current level, which is why the order of reset, start, play, dump and clear matters.
 */
#include "tools/replay_player.h"

#include "host/data_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "core/level_profile.h"
#include "game/game_scene.h"
#include "game/level_files.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"
#include "tools/program_version.h"
#include "tools/replay_file.h"
#include "tools/replay_state.h"
#include "tools/run_dump.h"
#include "tools/window_game.h"

namespace {

// Exit statuses: the first means that no entry was played, the second that playing stopped at an
// entry that did not match.
constexpr int refused = 2;
constexpr int wentAnotherWay = 3;

// Where two dumps first differ, as the path of the member: "board.cells[12].chip".
std::string DumpDifference(const std::string& recordedText, const std::string& nowText) {
    // With exceptions turned off, text that is not JSON gives a discarded value instead of
    // throwing. That value is neither object nor array, so the walk below cannot go into it.
    const nlohmann::json recorded = nlohmann::json::parse(recordedText, nullptr, false);
    const nlohmann::json now = nlohmann::json::parse(nowText, nullptr, false);
    std::string path;
    const nlohmann::json* a = &recorded;
    const nlohmann::json* b = &now;
    // On each turn a and b are the two values found at path, and they differ; the loop goes down
    // into their first differing member. With {"board":{"cells":[1,2]}} recorded and
    // {"board":{"cells":[1,3]}} now, path grows from "board" to "board.cells" to "board.cells[1]",
    // and the result is "board.cells[1] 2 against 3".
    while (*a != *b) {
        bool deeper = false;
        if (a->is_object() && b->is_object()) {
            // Only the recorded keys are walked. A key that exists only in the new state finds
            // nothing deeper, so both objects are printed whole.
            for (const auto& [key, value] : a->items()) {
                if (!b->contains(key) || (*b)[key] != value) {
                    path += (path.empty() ? "" : ".") + key;
                    if (!b->contains(key)) return path + " is missing";
                    a = &value;
                    b = &(*b)[key];
                    deeper = true;
                    break;
                }
            }
        } else if (a->is_array() && b->is_array()) {
            // Only the common length is compared: [1,2] against [1,2,3] has no differing index, so
            // both arrays are printed.
            for (std::size_t i = 0; i < a->size() && i < b->size(); ++i) {
                if ((*a)[i] != (*b)[i]) {
                    path += "[" + std::to_string(i) + "]";
                    a = &(*a)[i];
                    b = &(*b)[i];
                    deeper = true;
                    break;
                }
            }
        }
        if (!deeper) break;
    }
    return (path.empty() ? std::string("the state") : path) + " " + a->dump() + " against " + b->dump();
}

}  // namespace

int RunReplay(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const std::string name = options.replay->string();
    const std::string prefix = "chipfall run: " + name + ": ";
    std::string text;
    if (std::string why; !host::ReadDataFile(*options.replay, host::maxReplayFileBytes, text, why)) {
        err << "chipfall run: cannot read the replay " << host::PrintableText(name) << ": it " << why << "\n";
        return refused;
    }
    Replay replay;
    std::string error;
    if (!ParseReplay(text, replay, error)) {
        err << prefix << host::PrintableText(error) << "\n";
        return refused;
    }
    // The version must match exactly. The commit is only named in the message and not compared.
    if (replay.version != ProgramVersion::Version()) {
        err << prefix << "recorded by chipfall " << replay.version << " (commit " << replay.commit
            << "); this is chipfall " << ProgramVersion::Text() << ", which may play it differently\n";
        return refused;
    }
    // All levels are checked up front, so a changed file used late in the play refuses the replay
    // at once. A hash the recorder wrote as "unreadable" never equals a real one, which starts
    // with "fnv1a64:", so it is refused too.
    for (const ReplayEntry& e : replay.entries) {
        if (e.kind != ReplayEntry::Kind::Level) continue;
        const std::filesystem::path file = LevelFilePath(options.assets, e.level);
        const std::optional<std::string> hash = LevelFileHash(file);
        if (!hash) {
            err << prefix << "line " << e.line << ": the play needs level " << e.level << ", but " << file.string()
                << " cannot be read\n";
            return refused;
        }
        if (*hash != e.levelHash) {
            err << prefix << "line " << e.line << ": recorded with another level " << e.level << " than "
                << file.string() << " (its hash is " << *hash << ", the recording's " << e.levelHash << ")\n";
            return refused;
        }
    }

    ResetHeadlessWorld(replay.seed);
    host::Screen::SetSize(replay.width, replay.height);
    WindowGameOptions game;
    game.assets = options.assets;
    game.seed = replay.seed;
    game.levelNumber = replay.startLevel;
    game.startSettings = replay.settings;
    game.playerAdverts = replay.playerAdverts;
    // The arguments are pairs of option and value. Writing i + 1 < size() keeps an empty list from
    // wrapping below zero, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < replay.advertArgs.size(); i += 2) {
        if (!game.adverts.Read(replay.advertArgs[i], replay.advertArgs[i + 1], error)) {
            // The adverts are the eighth line of the header, so the number is fixed here.
            err << prefix << "line 8: " << error << "\n";
            return refused;
        }
    }
    if (!StartWindowGame(game, false, error)) {
        err << prefix << error << "\n";
        host::Scene::Clear();
        return refused;
    }
    int status = 0;
    // Stays empty when the recording has no dump line or the play stops before it; the state is
    // then dumped after the loop.
    std::optional<std::string> final;  // the state dumped where the recording dumped it
    for (const ReplayEntry& e : replay.entries) {
        std::string wrong;
        switch (e.kind) {
            case ReplayEntry::Kind::Input: host::Input::Feed(e.input); break;
            case ReplayEntry::Kind::Step:
                // The recorded duration is used, not a fixed step, and the clock moves before the
                // frame that reads it.
                host::Clock::Advance(e.seconds);
                host::Scene::Frame();
                break;
            case ReplayEntry::Kind::Level: {
                // Zero stands for no current level and is printed as "none"; the recorder only
                // writes levels from 1 up.
                const int now = LevelProfile::main ? LevelProfile::main->level.get() : 0;
                if (now != e.level)
                    wrong = "level " + std::to_string(e.level) + " against " + (now ? "level " + std::to_string(now) : "none");
                break;
            }
            case ReplayEntry::Kind::Check: wrong = ReplayCheckDifference(e.check, CurrentReplayCheck()); break;
            case ReplayEntry::Kind::Dump: {
                final = RunDump().dump();
                // The dump texts are compared as they are; they are parsed only to describe a
                // difference.
                if (final != e.dump) wrong = "another state: " + DumpDifference(e.dump, *final);
                break;
            }
            case ReplayEntry::Kind::End:
                if (e.frames != host::Clock::frameCount())
                    wrong = "the play ended after " + std::to_string(e.frames) + " frames against " +
                            std::to_string(host::Clock::frameCount());
                break;
        }
        if (!wrong.empty()) {
            err << prefix << "line " << e.line << ": the replay went another way by frame " << host::Clock::frameCount()
                << " (recorded " << wrong << ")\n";
            status = wentAnotherWay;
            break;
        }
    }
    // The final state, also when the play went another way, so the two can be compared.
    out << (final ? *final : RunDump().dump()) << "\n";
    out.flush();
    // Clearing comes after the dump, which reads the live state.
    host::Scene::Clear();
    LevelProfile::main.reset();
    return status;
}
