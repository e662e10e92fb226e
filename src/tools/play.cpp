/*
 * Runs the game in a window from its arguments to its shutdown, recording the session if asked.
 * The steps of RunPlay depend on each other: the seed is settled before the recording header
 * copies it, the window is open before the screen size is read, and the game is built before the
 * recording begins, since building it fills in the header's settings. Each pass of the loop then
 * takes input, advances clock and scene by one measured time step, and draws.
 */
#include <chrono>
#include <iostream>
#include <random>

#include "debug/frame_meter.h"
#include "host/app_window.h"
#include "host/audio.h"
#include "host/application.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "host/screen.h"
#include "tools/commands.h"
#include "tools/program_version.h"
#include "tools/replay_recorder.h"
#include "tools/window_game.h"

namespace {

constexpr std::string_view playHelp =
    "Opens the game in a window. Escape is the back key; the arrows, Enter and Tab, or a game\n"
    "controller, play without a mouse.\n"
    "\n"
    "  --level-number N    start level N on its board (default: the title page)\n"
    "  --size WxH          the window's size in screen points (default 540x960)\n"
    "  --seed S            seed of the game's random numbers (default: a new one each time)\n"
    "  --data-dir DIR      where settings and progress live (default: the user's data folder)\n"
    "  --assets DIR        the game's data folder\n"
    "  --ad-a MODE, --ad-b MODE      advert network A or B: ready (the default), empty or failing\n"
    "  --ad-a-delay S, --ad-b-delay S  seconds an advert takes to load (default 2 and 1.5)\n"
    "  --ad-video S        length of a rewarded video (default 10)\n"
    "  --ad-max-try N      won levels without an interstitial before the first one (default 3)\n"
    "  --record FILE       record the play for `chipfall run --replay FILE`: the level, the seed,\n"
    "                      the settings and adverts it started with, the program's version, every\n"
    "                      input with the frame it came in, and the state it ended in\n";

}  // namespace

int RunPlay(std::span<const std::string> args) {
    WindowGameOptions options;
    std::string error;
    if (!ParseWindowGameOptions("play", args, options, error)) {
        std::cerr << "chipfall play: " << error << "\n";
        return 2;
    }
    if (options.help) {
        PrintCommandHelp(*FindCommand("play"), std::cout);
        std::cout << "\n" << playHelp;
        return 0;
    }
    // Every game deals new boards unless a seed is asked for (to replay one, say).
    if (!options.seedGiven) options.seed = std::random_device{}();
    ReplayRecorder recorder;
    // Opened before the window, so a path that cannot be written ends the command before a window
    // shows up.
    if (options.record && !recorder.Open(*options.record, error)) {
        std::cerr << "chipfall play: " << error << "\n";
        return 2;
    }
    std::unique_ptr<host::AppWindow> window = host::AppWindow::Create();
    if (!window) {
        std::cerr << "chipfall play: this build has no window back end (try chipfall run)\n";
        return 2;
    }
    host::WindowOptions wo;
    wo.width = options.width > 0 ? options.width : 540;
    wo.height = options.height > 0 ? options.height : 960;
    if (!window->Open(wo, error)) {
        std::cerr << "chipfall play: " << error << "; chipfall shot draws without one\n";
        return 2;
    }
    host::AudioDevice::InstallBackEnd();  // before the game is built: the sound bank asks for it
    Replay header;
    header.version = ProgramVersion::Version();
    header.commit = ProgramVersion::Commit();
    header.seed = options.seed;
    // Read from the screen once the window is open, not from `wo`, so the header holds the size in
    // effect.
    header.width = host::Screen::width();
    header.height = host::Screen::height();
    header.startLevel = options.levelNumber;
    header.playerAdverts = true;  // the window's game has a player's adverts
    header.advertArgs = options.advertArgs;
    if (!StartWindowGame(options, true, error, &header.settings)) {
        std::cerr << "chipfall play: " << error << "\n";
        // The window was opened and audio installed above, so this exit undoes both; the earlier
        // ones had neither to undo.
        host::AudioDevice::Install(nullptr);
        window->Close();
        return 2;
    }
    if (options.record) recorder.Begin(header, options.assets);
    // The time this returns is dropped, so the clock gets none of it; the first step that counts
    // is the one measured in the loop.
    window->FrameSeconds();
    FrameMeter meter;
    using Wall = std::chrono::steady_clock;
    while (window->PollEvents() && !host::Application::QuitRequested()) {
        const double seconds = window->FrameSeconds();
        // The recorder gets the very number the clock gets below, and gets it after PollEvents, so
        // a frame's input comes before its step.
        recorder.Step(seconds);
        const Wall::time_point start = Wall::now();
        host::Clock::Advance(seconds);
        host::Scene::Frame();
        const Wall::time_point logicDone = Wall::now();
        // Sits between the two timed stretches, so the recorder's work counts neither as logic nor
        // as drawing.
        recorder.AfterFrame();
        const Wall::time_point drawStart = Wall::now();
        window->Render();
        const Wall::time_point drawDone = Wall::now();  // presenting may wait for the display
        window->Present();
        meter.Add(std::chrono::duration<double>(logicDone - start).count(),
                  std::chrono::duration<double>(drawDone - drawStart).count());
    }
    // Ends the recording while the scene still stands, because a recording closes with the state
    // the game ended in.
    const bool recorded = recorder.End();
    host::SettingsStore::Save();
    host::Scene::Clear();
    host::AudioDevice::Install(nullptr);
    window->Close();
    if (!recorded) {
        // Reads options.record, so End() may return false only when a recording was asked for.
        std::cerr << "chipfall play: the recording " << options.record->string() << " could not be written completely\n";
        return 2;
    }
    return 0;
}
