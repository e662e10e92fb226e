#include <iostream>
#include <random>

#include "host/app_window.h"
#include "host/audio.h"
#include "host/application.h"
#include "host/object.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "tools/commands.h"
#include "tools/window_game.h"

namespace {

constexpr std::string_view playHelp =
    "Opens the game in a window. Escape is the back key.\n"
    "\n"
    "  --level-number N    start level N (default: the first level not yet completed)\n"
    "  --size WxH          the window's size in screen points (default 540x960)\n"
    "  --seed S            seed of the game's random numbers (default: a new one each time)\n"
    "  --data-dir DIR      where settings and progress live (default: the user's data folder)\n"
    "  --assets DIR        the game's data folder\n"
    "  --ad-a MODE, --ad-b MODE      advert network A or B: ready (the default), empty or failing\n"
    "  --ad-a-delay S, --ad-b-delay S  seconds an advert takes to load (default 2 and 1.5)\n"
    "  --ad-video S        length of a rewarded video (default 10)\n"
    "  --ad-max-try N      won levels without an interstitial before the first one (default 3)\n";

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
    if (!StartWindowGame(options, true, error)) {
        std::cerr << "chipfall play: " << error << "\n";
        host::AudioDevice::Install(nullptr);
        window->Close();
        return 2;
    }
    window->FrameSeconds();
    while (window->PollEvents() && !host::Application::QuitRequested()) {
        host::Clock::Advance(window->FrameSeconds());
        host::Scene::Frame();
        window->Render();
        window->Present();
    }
    host::SettingsStore::Save();
    host::Scene::Clear();
    host::AudioDevice::Install(nullptr);
    window->Close();
    return 0;
}
