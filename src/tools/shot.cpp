/*
 * Runs the game in an off-screen window and saves one frame as a PNG. RunShot parses the options,
 * opens the window, starts the game, lets ShowPageForShot walk to a requested page, steps the
 * extra frames, then renders and saves. The walk uses the game's global objects, so it can only
 * happen after the game has started. Once the game runs, leaving means clearing the scene before
 * closing the window.
 */
#include <iostream>

#include "host/app_window.h"
#include "host/headless/frame_driver.h"
#include "board/field_assistant.h"
#include "core/level_profile.h"
#include "host/object.h"
#include "session/session_assistant.h"
#include "tools/commands.h"
#include "tools/window_game.h"
#include "ui/c_panel.h"
#include "ui/level_button.h"
#include "ui/star_level_button.h"
#include "ui/ui_server.h"

namespace {

constexpr std::string_view shotHelp =
    "Renders a level or a page off screen (no display needed) and writes one frame to a PNG.\n"
    "\n"
    "  --level-number N    the level to start (on the board, or behind --page)\n"
    "  --page NAME         the page to show (the level pages use level N, default 1; a result\n"
    "                      page shows the second star's score)\n"
    "  --language en|ru    the interface's language\n"
    "  --out FILE.png      where to write the picture (required)\n"
    "  --frames K          frames of 1/60 s to run before the picture (default 120)\n"
    "  --size WxH          the picture's size in pixels (default 1080x1920)\n"
    "  --seed S            seed of the game's random numbers (default 1)\n"
    "  --data-dir DIR      read the settings from DIR (default: in memory, nothing saved)\n"
    "  --assets DIR        the game's data folder\n";

// The outcome of the wait is not used: if panels are still moving when the limit of 10 is reached,
// the shot carries on.
void Settle(host::FrameDriver& frames) {
    frames.StepUntil([] { return CPanel::uiAnimation <= 0; }, 10);
}

// Brings the game to `options.page` as a player would get there: the level pages through the
// map's button and the popup's play button.
bool ShowPageForShot(const WindowGameOptions& options, host::FrameDriver& frames, std::string& error) {
    const std::string& page = options.page;
    UIServer* ui = UIServer::main;
    // Checked before any frame is stepped, so an unknown page name fails without moving the game.
    if (!ui || !ui->HasPage(page)) {
        error = "--page: '" + page + "' is not a page of the game";
        return false;
    }
    const bool board = page == "Field" || page == "Pause" || page == "NoMoreMoves";
    // Pages that need a level loaded; `board` marks those among them that also need it started.
    // YouWin, for example, needs the level's data but not a started board.
    const bool level = board || page == "LevelSelectPopup" || page == "YouWin" || page == "LastYouWin" || page == "YouLose";
    Settle(frames);
    // The popup is opened through the map button even when a level profile exists. Other pages do
    // so only when there is none, and nothing is opened from the Field page.
    if (level && (!LevelProfile::main || page == "LevelSelectPopup") && ui->currentPage != "Field") {
        const int number = options.levelNumber.value_or(1);
        LevelButton* button = LevelButton::Find(number);
        if (!button) {
            error = "the map has no level " + std::to_string(number);
            return false;
        }
        button->LoadLevel();
        Settle(frames);
    }
    // The popup's play button: a Color level's board exists already, but it still has to start.
    if (board && (ui->currentPage == "LevelSelectPopup" || !(FieldAssistant::main && FieldAssistant::main->slotFolder))) {
        StarLevelButton::StartLevel();
        Settle(frames);
        // One simulated second at the driver's step of 1/60, for the board to run before the page
        // is shown.
        frames.StepFrames(60);
    }
    // Set before ShowPage, so the score is in place when the result page appears.
    if ((page == "YouWin" || page == "LastYouWin") && SessionAssistant::main && LevelProfile::main)
        SessionAssistant::main->score = LevelProfile::main->secondStarScore;
    ui->ShowPage(page);
    Settle(frames);
    return true;
}

}  // namespace

// Returns 0 when the picture is saved or help is printed, and 2 on a failure, with one line on the
// error stream.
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
    // Zero or less means that no size was given; width and height fall back separately.
    wo.width = options.width > 0 ? options.width : 1080;
    wo.height = options.height > 0 ? options.height : 1920;
    if (!window->Open(wo, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        return 2;
    }
    // A page is reached through the interface from the title page; only a bare level starts
    // straight on the board.
    WindowGameOptions start = options;
    // Only the copy loses its level number: ShowPageForShot still reads it from `options` to find
    // the button on the map.
    if (!options.page.empty()) start.levelNumber.reset();
    if (!StartWindowGame(start, false, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        window->Close();
        return 2;
    }
    host::FrameDriver frames(1.0 / 60.0);
    if (!options.page.empty() && !ShowPageForShot(options, frames, error)) {
        std::cerr << "chipfall shot: " << error << "\n";
        host::Scene::Clear();
        window->Close();
        return 2;
    }
    // These frames come on top of those spent reaching the page, so `--frames` counts from the
    // settled page.
    frames.StepFrames(options.frames);
    window->Render();
    // The result is kept rather than acted on at once, so that the scene and the window are
    // cleaned up whether or not the file was written.
    const bool saved = window->SavePng(*options.out, error);
    host::Scene::Clear();
    window->Close();
    if (!saved) {
        std::cerr << "chipfall shot: " << error << "\n";
        return 2;
    }
    return 0;
}
