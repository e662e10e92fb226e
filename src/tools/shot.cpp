#include <iostream>

#include "host/app_window.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "tools/commands.h"
#include "tools/window_game.h"

namespace {

constexpr std::string_view shotHelp =
    "Renders a level off screen (no display needed) and writes one frame to a PNG.\n"
    "\n"
    "  --level-number N    the level to start (required)\n"
    "  --out FILE.png      where to write the picture (required)\n"
    "  --frames K          frames of 1/60 s to run before the picture (default 120)\n"
    "  --size WxH          the picture's size in pixels (default 1080x1920)\n"
    "  --seed S            seed of the game's random numbers (default 1)\n"
    "  --data-dir DIR      read the settings from DIR (default: in memory, nothing saved)\n"
    "  --assets DIR        the game's data folder\n";

}  // namespace

int RunShot(std::span<const std::string> args) {
    WindowGameOptions options;
    std::string error;
    if (!ParseWindowGameOptions("shot", args, options, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        return 2;
    }
    if (options.help) {
        PrintCommandHelp(*FindCommand("shot"), std::cout);
        std::cout << "\n" << shotHelp;
        return 0;
    }
    std::unique_ptr<host::AppWindow> window = host::AppWindow::Create();
    if (!window) {
        std::cerr << "chipfall shot: this build has no drawing back end\n";
        return 2;
    }
    host::WindowOptions wo;
    wo.offscreen = true;
    wo.width = options.width > 0 ? options.width : 1080;
    wo.height = options.height > 0 ? options.height : 1920;
    if (!window->Open(wo, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        return 2;
    }
    if (!StartWindowGame(options, false, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        window->Close();
        return 2;
    }
    host::FrameDriver frames(1.0 / 60.0);
    frames.StepFrames(options.frames);
    window->Render();
    const bool saved = window->SavePng(*options.out, error);
    host::Scene::Clear();
    window->Close();
    if (!saved) {
        std::cerr << "chipfall shot: " << error << "\n";
        return 2;
    }
    return 0;
}
