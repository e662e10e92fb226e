/*
 * Runs the game without a window under a script, from the command line down to the exit status.
 * RunHeadless parses the arguments and hands over to the replay player or to RunGame. RunGame
 * first checks the script, the editor's target and the level, then opens the settings, resets the
 * world, builds the scene and lets a RunDriver execute the script. The order keeps bad input from
 * touching the world: up to the reset a plain return is enough, while after it each way out must
 * also clear the scene and release the log.
 */
#include "tools/run.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/level_fault.h"
#include "core/level_file.h"
#include "core/level_profile.h"
#include "debug/debug_panel.h"
#include "game/game_scene.h"
#include "host/audio.h"
#include "host/data_file.h"
#include "host/input.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "tools/commands.h"
#include "tools/edit.h"
#include "tools/replay_player.h"
#include "tools/run_driver.h"
#include "tools/run_script.h"
#include "tools/settings_file.h"
#include "ui/c_panel.h"
#include "ui/ui_server.h"

namespace {

// Printed by RunHeadless after the command's own help. The defaults, script commands and exit
// statuses are spelled out here by hand, so a change to any of them needs a change in this text as
// well.
constexpr std::string_view runHelp =
    "Plays the game headless, frame by frame with a fixed time step, driven by a script.\n"
    "\n"
    "  --level FILE        start the level in FILE directly on the board; without --level or\n"
    "                      --level-number the run starts on the title page, as the game does\n"
    "  --level-number N    the same with the assets' levels/NNN.json\n"
    "  --edit FILE         drive the level editor on FILE (with --new WxH: a new level saved\n"
    "                      to FILE); on its page tap X Y is the cell of column X and row Y\n"
    "                      counted from the top, as the level file writes rows, and dump holds\n"
    "                      the level, its faults and the measure under \"editor\"\n"
    "  --new WxH           the editor on a new level of W x H cells\n"
    "  --seed S            seed of the game's random numbers (required)\n"
    "  --script FILE       the script (required)\n"
    "  --data-dir DIR      keep the settings in DIR/settings.json and save them at the end;\n"
    "                      without it they live in memory only, so a run never touches saves\n"
    "  --assets DIR        the game's data folder\n"
    "  --step S            seconds per frame (default 1/60)\n"
    "  --limit S           the longest any wait may take, in simulated seconds (default 600)\n"
    "  --replay FILE       instead of a script, play back a recording of chipfall play --record:\n"
    "                      the window's game with the recorded seed, settings, adverts, screen\n"
    "                      size, frame steps and input; prints the final state as one dump line.\n"
    "                      Refused when it was recorded by another version of chipfall or with\n"
    "                      level files that have changed since (status 2); a check of the\n"
    "                      recording that finds the play gone another way stops it (status 3)\n"
    "  --ad-a MODE, --ad-b MODE      advert network A or B: ready, empty (the default) or failing;\n"
    "                      the settings keys adNetworkA and adNetworkB say the same\n"
    "  --ad-a-delay S, --ad-b-delay S  seconds an advert takes to load (default 2 and 1.5)\n"
    "  --ad-video S        length of a rewarded video (default 10)\n"
    "  --ad-max-try N      won levels without an interstitial before the first one (default 3)\n"
    "\n"
    "Script lines (blank lines and # comments are skipped):\n"
    "  swap X Y SIDE       press board cell (X, Y) and drag towards Top, Bottom, Right or Left\n"
    "  tap X Y             press and release on board cell (X, Y)\n"
    "  wait quiet [S]      until the board has been quiet for more than S seconds (default 1)\n"
    "  wait frames N       N frames\n"
    "  wait seconds S      S seconds of real time\n"
    "  wait page NAME      until NAME is the current page\n"
    "  level N             go to the map and start level N through its popup (a locked level\n"
    "                      does not open)\n"
    "  press NAME          click the button NAME of the page shown (dump lists them)\n"
    "  key NAME            press and release a key: Up, Down, Left, Right, Return, Space, Tab, Escape\n"
    "  button NAME         press and release a controller button: a, b, x, y, back, start, dpup,\n"
    "                      dpdown, dpleft, dpright\n"
    "  dump                print the state as one JSON line\n"
    "\n"
    "Exit status: 0 done; 2 bad arguments, or a level or script that cannot be used (missing, not\n"
    "a regular file, too large, invalid; one line each); 3 a wait gave up (the line names what\n"
    "still holds the board).\n";

}  // namespace

int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const std::string scriptName = options.script.string();
    std::string scriptText;
    // ReadDataFile gets a size limit and puts the reason for a failure in why, worded to follow
    // "it" in the message. Names and text that come from outside go through PrintableText before
    // they reach the terminal.
    if (std::string why; !host::ReadDataFile(options.script, host::maxScriptFileBytes, scriptText, why)) {
        err << "chipfall run: cannot read the script " << host::PrintableText(scriptName) << ": it " << why << "\n";
        return RunDriver::badScript;
    }
    // The whole script is parsed before anything runs, so a mistake in its last line is reported
    // before the first frame.
    const RunScript script = ParseRunScript(scriptText);
    if (!script.Ok()) {
        err << "chipfall run: " << host::PrintableText(scriptName) << ": " << host::PrintableText(script.error) << "\n";
        return RunDriver::badScript;
    }
    for (const RunScriptLine& line : script.lines) {
        if (std::string why = RunDriver::Unavailable(line); !why.empty()) {
            err << "chipfall run: " << host::PrintableText(scriptName) << ": line " << line.line << ": "
                << host::PrintableText(line.Text()) << ": " << why
                << "\n";
            return RunDriver::badScript;
        }
    }

    std::optional<LevelDocument> editing;
    // Either option alone opens the editor, and both together make a new level meant for the given
    // file. When neither is given, editing stays empty and the editor steps further down are
    // skipped.
    if (options.editFile || options.editNew) {
        EditTarget target;
        target.file = options.editFile;
        if (options.editNew && !target.ReadSize(*options.editNew)) {
            err << "chipfall run: --new: '" << host::PrintableText(*options.editNew) << "' is not WxH with 1 to 12 cells each\n";
            return RunDriver::badScript;
        }
        std::string why;
        editing = OpenEditTarget(target, options.assets, why);
        if (!editing) {
            err << "chipfall run: " << host::PrintableText(why) << "\n";
            return RunDriver::badScript;
        }
    }

    std::shared_ptr<LevelProfile> profile;
    // A level file wins over a level number when both are set. With neither, profile stays null
    // and the run begins on the title page.
    if (options.levelFile || options.levelNumber) {
        const std::filesystem::path file =
            options.levelFile ? *options.levelFile : options.assets / "levels" / LevelFileName(*options.levelNumber);
        LevelFileResult level = LoadLevelFile(file);
        if (!level.Ok()) {
            // Each fault gets a line of its own. The general message appears only when the list is
            // empty, so a failed load always says something.
            for (const std::string& text : FormatLevelFaults(level.faults)) err << "chipfall run: " << text << "\n";
            if (level.faults.empty()) err << "chipfall run: cannot load the level " << file.string() << "\n";
            return RunDriver::badScript;
        }
        profile = level.profile;
    }

    if (options.dataDir) {
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, and a folder that already
        // exists is no error.
        std::filesystem::create_directories(*options.dataDir, ec);
        if (ec) {
            err << "chipfall run: cannot make the data folder " << options.dataDir->string() << ": " << ec.message()
                << "\n";
            return RunDriver::badScript;
        }
        host::SettingsStore::OpenFile(SettingsFilePath(*options.dataDir).string());
    } else {
        // Settings held in memory never reach the disk, so runs without a data folder leave no
        // trace for the next one.
        host::SettingsStore::UseMemory();
    }

    ResetHeadlessWorld(options.seed);
    // From here on the log is captured, and every return below pairs this call with ReleaseLog,
    // after clearing the scene. A new early return has to do the same.
    DebugPanel::CaptureLog();
    GameSceneOptions scene;
    scene.assets = options.assets;
    // Quiet networks unless asked for: a recorded play ends as it always has.
    scene.adverts = ResolveAdvertSettings(options.adverts, AdvertSettings{});
    // A level given on the command line starts straight on the board.
    scene.startLevel = profile;
    std::string error;
    if (!BuildGameScene(scene, error)) {
        err << "chipfall run: " << error << "\n";
        host::Scene::Clear();
        DebugPanel::ReleaseLog();
        return RunDriver::badScript;
    }
    RunDriver driver(options.step, options.limit, scriptName, out, err);
    // The screen's first frame (pages, music, mix table), then the level as its play button starts it.
    driver.frames().Step();
    if (profile) StartCurrentLevel();
    // Moving out of *editing leaves the optional itself engaged, so the test of editing after this
    // block still holds.
    if (editing && !ShowEditor(std::move(*editing), options.assets, true, error)) {
        err << "chipfall run: " << error << "\n";
        host::Scene::Clear();
        DebugPanel::ReleaseLog();
        return RunDriver::badScript;
    }
    // The script's first line must find the editor ready: a tap is sent to the editor's cells only
    // while "Editor" is the current page, and panels may still be moving.
    if (editing)
        driver.frames().StepUntil([] { return UIServer::main->currentPage == "Editor" && CPanel::uiAnimation <= 0; },
                                  options.limit);
    // The status is kept rather than returned at once, so that settings are saved and the scene is
    // cleared also when the script failed or a wait gave up.
    const int status = driver.Execute(script);

    // Saving happens before the scene goes, and only with a data folder. The early returns above
    // do not save.
    if (options.dataDir) host::SettingsStore::Save();
    host::Scene::Clear();
    DebugPanel::ReleaseLog();
    return status;
}

// Binds the command to the process's own streams. RunGame and RunReplay take theirs as parameters,
// so other code can call them and collect the output.
int RunHeadless(std::span<const std::string> args) {
    const RunOptionsResult parsed = ParseRunOptions(args);
    // Help is looked at before the error, so asking for it works even when the other arguments are
    // wrong or incomplete.
    if (parsed.help) {
        PrintCommandHelp(*FindCommand("run"), std::cout);
        std::cout << "\n" << runHelp;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "chipfall run: " << parsed.error << "\n";
        return RunDriver::badScript;
    }
    // A replay brings its own seed, settings and input, so it leaves before RunGame, which would
    // ask for a script.
    if (parsed.options.replay) return RunReplay(parsed.options, std::cout, std::cerr);
    return RunGame(parsed.options, std::cout, std::cerr);
}
