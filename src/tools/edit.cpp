/*
 * Parses the arguments of `chipfall edit`, loads or creates the level, and runs the editor on top
 * of a running game. RunEdit fills an EditTarget and the window options, checks that they name
 * exactly one level, and has OpenEditTarget turn them into a document before a window exists, so a
 * bad file fails early. StartWindowGame then has to succeed before ShowEditor moves the document
 * into the editor screen. After that it either draws one picture off screen or loops over frames
 * until the window is closed.
 */
#include "tools/edit.h"

#include <charconv>
#include <iostream>

#include "editor/editor_screen.h"
#include "game/level_files.h"
#include "host/app_window.h"
#include "host/application.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "tools/assets_dir.h"
#include "tools/commands.h"
#include "tools/window_game.h"
#include "ui/c_panel.h"
#include "ui/ui_server.h"

namespace {

constexpr std::string_view editHelp =
    "Opens the level editor in a window: the board with a palette of every layer of the level\n"
    "format, the level's settings, the faults the level check finds (marked on their cells),\n"
    "and buttons to undo, redo, save, play-test and measure the level with the simulator.\n"
    "A left click or drag paints with the palette entry chosen; 'fill' paints the rectangle\n"
    "between two cells; a teleport is its cell, then its target; near a cell's right or lower\n"
    "edge a wall goes on that edge; the right button takes the chosen entry's layer off the\n"
    "cells it passes over, and 'erase' clears what lies on a cell. A click on a title takes what\n"
    "is typed until Return. Keys: each palette entry's letter or digit (shown on it), F fill,\n"
    "P play, M measure, Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save.\n"
    "Play-testing uses settings in memory: no progress is saved. A level with faults is not\n"
    "played, and not saved over a file that holds a good level.\n"
    "\n"
    "  FILE                the level file to edit (saved over itself)\n"
    "  --level-number N    the assets' levels/NNN.json\n"
    "  --new WxH           a new level of W x H cells (1 to 12 each); give FILE to save it in\n"
    "  --size WxH          the window's size in screen points (default 540x960)\n"
    "  --out FILE.png      draw one frame off screen to a PNG instead of opening a window\n"
    "  --assets DIR        the game's data folder\n";

// The whole text has to be a number from `lo` to `hi`: "12x" fails because from_chars stops before
// its end. `out` is written only on success.
bool Number(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first 'x', so "9x12x3" leaves "12x3" for the height and fails. `w` may already be
// set when the height turns out bad, so neither number counts after false.
bool Size(const std::string& text, int lo, int hi, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string::npos && Number(text.substr(0, x), lo, hi, w) && Number(text.substr(x + 1), lo, hi, h);
}

}  // namespace

bool EditTarget::ReadSize(const std::string& text) {
    int w = 0, h = 0;
    if (!Size(text, 1, LevelProfile::maxSize, w, h)) return false;
    newSize = std::make_pair(w, h);
    return true;
}

// A new size wins over the rest, and `file` is then only the place to save; after that a file wins
// over a level number. The last case reads *target.levelNumber, so a caller has to make sure that
// one of the three is set.
std::optional<LevelDocument> OpenEditTarget(const EditTarget& target, const std::filesystem::path& assets,
                                            std::string& error) {
    if (target.newSize) {
        LevelDocument d = LevelDocument::New(target.newSize->first, target.newSize->second);
        if (target.file) {
            std::error_code ec;
            // Refusing here keeps a new level from replacing an existing file at the next save.
            if (std::filesystem::exists(*target.file, ec)) {
                error = target.file->string() + " exists already; open it without --new to edit it";
                return std::nullopt;
            }
            d.SetPath(*target.file);
        }
        return d;
    }
    const std::filesystem::path file = target.file ? *target.file : LevelFilePath(assets, *target.levelNumber);
    return LevelDocument::Open(file, error);
}

bool ShowEditor(LevelDocument document, const std::filesystem::path& assets, bool blockingMeasure,
                std::string& error) {
    EditorScreen* screen = EditorScreen::Install(std::move(document), assets);
    if (!screen) {
        error = "the game has no interface to put the editor in";
        return false;
    }
    screen->measureBlocks = blockingMeasure;
    screen->showPending = true;
    return true;
}

int RunEdit(std::span<const std::string> args) {
    EditTarget target;
    WindowGameOptions options;
    std::optional<std::filesystem::path> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // This relies on the command table having an entry named "edit".
            PrintCommandHelp(*FindCommand("edit"), std::cout);
            std::cout << "\n" << editHelp;
            return 0;
        }
        if (!arg.starts_with("-")) {
            if (target.file) {
                std::cerr << "chipfall edit: give one level file (see chipfall help edit)\n";
                return 2;
            }
            target.file = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "chipfall edit: " << arg << " needs a value\n";
            return 2;
        }
        const std::string& v = args[++i];
        int n = 0;
        // A number outside 1 to 999 makes this condition false, and the argument falls through to
        // the bad option line at the end; a wrong --size goes the same way.
        if (arg == "--level-number" && Number(v, 1, 999, n)) {
            target.levelNumber = n;
        } else if (arg == "--new") {
            if (!target.ReadSize(v)) {
                std::cerr << "chipfall edit: --new: '" << v << "' is not WxH with 1 to 12 cells each\n";
                return 2;
            }
        } else if (arg == "--size" && Size(v, 64, 8192, options.width, options.height)) {
        } else if (arg == "--out") {
            out = v;
        } else if (arg == "--assets") {
            options.assets = v;
        } else if (arg == "--data-dir") {
        } else {
            std::cerr << "chipfall edit: bad option " << arg << " " << v << " (see chipfall help edit)\n";
            return 2;
        }
    }
    // FILE counts by itself only without --new, since with --new it is the place to save. "a.json"
    // gives 1, "--new 8x8 a.json" gives 0 + 0 + 1 = 1, "a.json --level-number 3" gives 2 and is
    // refused, as is 0 for no level at all.
    const int given = (target.file && !target.newSize ? 1 : 0) + (target.levelNumber ? 1 : 0) + (target.newSize ? 1 : 0);
    if (given != 1) {
        std::cerr << "chipfall edit: give one of FILE, --level-number N and --new WxH [FILE]\n";
        return 2;
    }
    std::string error;
    // Comes before the target is opened, because a level number is turned into a path under this
    // folder.
    if (!ResolveAssetsDir(options.assets, error)) {
        std::cerr << "chipfall edit: " << error << "\n";
        return 2;
    }
    std::optional<LevelDocument> document = OpenEditTarget(target, options.assets, error);
    if (!document) {
        std::cerr << "chipfall edit: " << error << "\n";
        return 2;
    }
    std::unique_ptr<host::AppWindow> window = host::AppWindow::Create();
    if (!window) {
        std::cerr << "chipfall edit: this build has no window back end (try chipfall run --edit)\n";
        return 2;
    }
    host::WindowOptions wo;
    wo.title = "Chipfall level editor";
    wo.offscreen = out.has_value();
    // Without --size the picture gets 1080x1920 and the window half that each way.
    wo.width = options.width > 0 ? options.width : (out ? 1080 : 540);
    wo.height = options.height > 0 ? options.height : (out ? 1920 : 960);
    if (!window->Open(wo, error)) {
        std::cerr << "chipfall edit: " << error << "\n";
        return 2;
    }
    if (!out) host::AudioDevice::InstallBackEnd();
    options.levelNumber.reset();
    // `||` keeps the order: the editor is installed only once the game stands. The document is
    // moved away here, so the loop below reaches it through EditorScreen::main.
    if (!StartWindowGame(options, false, error) || !ShowEditor(std::move(*document), options.assets, false, error)) {
        std::cerr << "chipfall edit: " << error << "\n";
        host::Scene::Clear();
        host::AudioDevice::Install(nullptr);
        window->Close();
        return 2;
    }
    if (out) {
        host::FrameDriver frames(1.0 / 60.0);
        // Waits until the editor page is current and its animation is over, so the picture does
        // not catch it halfway; the limit of 10 keeps a page that never settles from hanging the
        // command.
        frames.StepUntil([] { return UIServer::main->currentPage == "Editor" && CPanel::uiAnimation <= 0; }, 10);
        frames.StepFrames(2);
        window->Render();
        const bool saved = window->SavePng(*out, error);
        host::Scene::Clear();
        window->Close();
        if (!saved) std::cerr << "chipfall edit: " << error << "\n";
        return saved ? 0 : 2;
    }
    window->FrameSeconds();
    // Closing the window with changes not saved is asked twice: the first close only warns.
    bool warned = false;
    for (;;) {
        const bool open = window->PollEvents() && !host::Application::QuitRequested();
        if (!open) {
            EditorScreen* screen = EditorScreen::main;
            if (warned || !screen || !screen->document || !screen->document->Modified()) break;
            warned = true;
            // Without this the quit request would still stand on the next pass, and with `warned`
            // set the loop would end before the user could save.
            host::Application::ResetQuit();
            screen->status = "the level has changes not saved: Ctrl+S saves them, closing again drops them";
            screen->ShowStatus();
        }
        host::Clock::Advance(window->FrameSeconds());
        host::Scene::Frame();
        window->Render();
        window->Present();
    }
    host::Scene::Clear();
    host::AudioDevice::Install(nullptr);
    window->Close();
    return 0;
}
