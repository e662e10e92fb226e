/*
 * Carries out a parsed script by feeding pointer, key and button input to the running game and
 * stepping frames. Execute hands each line to Run, which acts or waits and returns ok or a status
 * that ends the script. Waits go through StepUntil, which steps frames until a condition on the
 * game's global state holds or the limit is used up. Failures go through Fail, so they name the
 * script, the line and its text. Pages, buttons and counters are read afresh from the live game,
 * because any frame may change them.
 */
#include "tools/run_driver.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "board/field_assistant.h"
#include "debug/counter_watch.h"
#include "editor/editor_screen.h"
#include "host/clock.h"
#include "host/data_file.h"
#include "host/input.h"
#include "host/ui/scroll_pane.h"
#include "input/scripted_input.h"
#include "ui/c_panel.h"
#include "ui/level_button.h"
#include "ui/page_reader.h"
#include "session/session_assistant.h"
#include "tools/run_dump.h"
#include "ui/ui_server.h"

namespace {

// No session counts as quiet, so a quiet wait also ends on pages without a board.
bool Quiet() {
    const SessionAssistant* s = SessionAssistant::main;
    return !s || s->CanIWait();
}

std::string CurrentPage() { return UIServer::main ? UIServer::main->currentPage : std::string(); }

// Lists the buttons of the page for failure messages, so a script's author sees which names would
// have worked.
std::string ButtonList() {
    std::string out;
    for (const std::string& name : PageReader::ButtonNames()) out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? "none" : out;
}

}  // namespace

RunDriver::RunDriver(double step, double limit, std::string scriptName, std::ostream& out, std::ostream& err)
    : driver_(step), limit_(limit), scriptName_(std::move(scriptName)), out_(out), err_(err) {}

std::string RunDriver::Unavailable(const RunScriptLine&) { return ""; }

// The limit applies to this wait alone, not to the script line as a whole. The last look at the
// counter accepts panels that have settled by the time the wait returns.
bool RunDriver::WaitPanels() { return StepUntil([] { return CPanel::uiAnimation <= 0; }) || CPanel::uiAnimation <= 0; }

// Returns false without running a frame when the page has no such button. The point is read once,
// so press and release land on the same spot even if the button moves between the two frames.
bool RunDriver::Click(const std::string& name) {
    const auto at = PageReader::ButtonPoint(name);
    if (!at) return false;
    // A press and a release on the button, a frame each, as a finger taps it.
    host::Input::SetPointer(at->x, at->y, true);
    driver_.Step();
    host::Input::SetPointer(at->x, at->y, false);
    driver_.Step();
    return true;
}

int RunDriver::Press(const RunScriptLine& line, const std::string& name) {
    // A press during a panel's clip would be dropped: the script waits as a player would.
    if (CPanel::uiAnimation > 0 && !WaitPanels())
        return Fail(line, gaveUp, "gave up waiting for the panels to settle");
    // The button is looked up only after the panels have settled, as the page may have changed
    // meanwhile.
    if (!Click(name))
        return Fail(line, badScript, "no button '" + name + "' on the page \"" + CurrentPage() + "\" (buttons: " +
                                         ButtonList() + ")");
    return ok;
}

// Walks the way a player would: to the map, to the level's button, through its popup and onto the
// board. Each wait on the way has the full limit for itself.
int RunDriver::OpenLevel(const RunScriptLine& line) {
    const std::string number = std::to_string(line.number);
    if (!LevelButton::Find(line.number)) return Fail(line, badScript, "the map has no level " + number);
    if (CPanel::uiAnimation > 0 && !WaitPanels())
        return Fail(line, gaveUp, "gave up waiting for the panels to settle");
    // To the map: from the title by its play button, from a level by leaving it.
    if (CurrentPage() != "LevelList") {
        // There are three ways to the map: the title page has a play button, a level on the board
        // is quit through its session, and any other page is switched directly.
        if (CurrentPage() == "MainMenu") Click("Play");
        else if (FieldAssistant::main && FieldAssistant::main->slotFolder && SessionAssistant::main)
            SessionAssistant::main->Quit();
        else if (UIServer::main)
            UIServer::main->ShowPage("LevelList");
        if (!StepUntil([] { return CurrentPage() == "LevelList" && CPanel::uiAnimation <= 0; }))
            return Fail(line, gaveUp, "gave up on the way to the map (page \"" + CurrentPage() + "\")");
    }
    // The map scrolls to the level's button, then the player taps it.
    LevelButton* button = LevelButton::Find(line.number);
    // Climbs from the button's parent to the nearest scroll pane and stops there.
    for (host::SceneObject* go = button->sceneObject()->parent(); go; go = go->parent())
        if (auto* pane = go->GetBehaviour<host::ScrollPane>()) {
            const auto* w = button->GetBehaviour<host::Widget>();
            // Puts the button's middle at the middle of the view. With offsets 300 and 400 and a
            // view 600 high, that is 350 - 300 = 50.
            pane->ScrollTo((w->placement().offsetMin.y + w->placement().offsetMax.y) / 2 - pane->viewportHeight() / 2);
            break;
        }
    // Runs a frame after scrolling, before the button's place on the screen is asked for.
    driver_.Step();
    // A locked level is reported but is no failure: ok is returned and the script goes on from the
    // map.
    if (button->IsLocked() || !PageReader::ButtonPoint(number)) {
        err_ << "chipfall run: " << scriptName_ << ": line " << line.line << ": " << line.Text() << ": level " << number
             << " is locked; it does not open\n";
        return ok;
    }
    Click(number);
    if (!StepUntil([] { return CurrentPage() == "LevelSelectPopup" && CPanel::uiAnimation <= 0; }))
        return Fail(line, gaveUp, "gave up waiting for the level's popup (page \"" + CurrentPage() + "\")");
    // Both the title page and the popup have a button named "Play"; which one is clicked depends
    // on the page shown, hence the wait before it.
    if (!Click("Play")) return Fail(line, badScript, "the level's popup shows no play button (" + ButtonList() + ")");
    if (!StepUntil([] { return CurrentPage() == "Field" && CPanel::uiAnimation <= 0; }))
        return Fail(line, gaveUp, "gave up waiting for the board (page \"" + CurrentPage() + "\")");
    return ok;
}

int RunDriver::Execute(const RunScript& script) {
    for (const RunScriptLine& line : script.lines) {
        // The first line that fails ends the script, since later lines count on the state it
        // should have left.
        if (int status = Run(line); status != ok) return status;
    }
    return ok;
}

bool RunDriver::StepUntil(const std::function<bool()>& done) { return driver_.StepUntil(done, limit_); }

// Explains why the board is not quiet, for example "animate 1, matching 0, gravity 2", followed by
// the holders of the counters when there are any.
std::string RunDriver::CountersText() const {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s) return "no session";
    std::string text = "animate " + std::to_string(s->animate) + ", matching " + std::to_string(s->matching) +
                       ", gravity " + std::to_string(s->gravity);
    if (const std::string holders = CounterWatch::Holders(); !holders.empty()) text += "; " + holders;
    return text;
}

// Gives the status back unchanged, so callers can report and leave in one return statement.
int RunDriver::Fail(const RunScriptLine& line, int status, const std::string& message) {
    err_ << "chipfall run: " << host::PrintableText(scriptName_) << ": line " << line.line << ": "
         << host::PrintableText(line.Text()) << ": " << host::PrintableText(message)
         << "\n";
    return status;
}

int RunDriver::Run(const RunScriptLine& line) {
    using Kind = RunScriptLine::Kind;
    // A stream writes a limit of 600 as "600", where std::to_string would give "600.000000".
    std::ostringstream limitText;
    limitText << limit_;
    const std::string gaveUpText = "gave up after " + limitText.str() + " simulated seconds";
    switch (line.kind) {
        case Kind::Dump:
            out_ << RunDump().dump() << "\n";
            // Flushed at once, so a dump is out before the script's next line runs.
            out_.flush();
            return ok;
        case Kind::WaitQuiet: {
            double quiet = 0;
            const double needed = line.seconds;
            // Adds up the real time of quiet frames, and one busy frame starts the sum again. The
            // comparison is strict: with frames of 0.25 s and 1 s needed, four frames reach
            // exactly 1 and the fifth ends the wait.
            const bool done = StepUntil([&] {
                if (Quiet()) quiet += host::Clock::realFrameTime();
                else quiet = 0;
                return quiet > needed;
            });
            if (!done) return Fail(line, gaveUp, gaveUpText + " without a quiet board (" + CountersText() + ")");
            return ok;
        }
        case Kind::WaitFrames: {
            if (line.frames == 0) return ok;
            long left = line.frames;
            // The condition does the counting, so it relies on being called once a frame: 3 goes
            // to 2, 1, 0 and ends on the third call. Zero has already returned without a frame.
            if (!StepUntil([&] { return --left <= 0; }))
                return Fail(line, gaveUp, gaveUpText + " with " + std::to_string(left) + " frames to go");
            return ok;
        }
        case Kind::WaitSeconds: {
            if (line.seconds <= 0) return ok;
            const double end = host::Clock::realTime() + line.seconds;
            // Half a step of slack, so that 1 second at 1/60 s is 60 frames despite rounding.
            const double slack = driver_.step() / 2;
            if (line.seconds > limit_ + slack) {
                // The condition never holds, so the run plays out its whole limit before it fails,
                // as other waits do.
                StepUntil([] { return false; });
                return Fail(line, gaveUp, gaveUpText + " (the wait is longer than the limit)");
            }
            // For 1 s at 1/60 s a frame, the mark is about 0.992 s: frame 59 at 0.983 is short of
            // it and frame 60 passes.
            if (!StepUntil([&] { return host::Clock::realTime() >= end - slack; }))
                return Fail(line, gaveUp, gaveUpText);
            return ok;
        }
        case Kind::WaitPage: {
            // Already being on the page costs no frame.
            if (CurrentPage() == line.name) return ok;
            if (!StepUntil([&] { return CurrentPage() == line.name; }))
                return Fail(line, gaveUp, gaveUpText + " on the page \"" + CurrentPage() + "\"");
            return ok;
        }
        case Kind::Swap:
            if (!ScriptedInput::Swap(driver_, line.x, line.y, line.side))
                return Fail(line, badScript, "the board shows no cell (" + std::to_string(line.x) + ", " +
                                                 std::to_string(line.y) + ")");
            return ok;
        case Kind::Tap:
            // On the editor's page the cell's point comes from the editor's own board; everywhere
            // else the tap goes to the game's board.
            if (EditorScreen::main && CurrentPage() == "Editor") {
                const auto at = EditorScreen::main->CellPoint(line.x, line.y);
                if (!at)
                    return Fail(line, badScript, "the editor's board has no cell (" + std::to_string(line.x) + ", " +
                                                     std::to_string(line.y) + ")");
                host::Input::SetPointer(at->x, at->y, true);
                driver_.Step();
                host::Input::SetPointer(at->x, at->y, false);
                driver_.Step();
                return ok;
            }
            if (!ScriptedInput::Tap(driver_, line.x, line.y))
                return Fail(line, badScript, "the board shows no cell (" + std::to_string(line.x) + ", " +
                                                 std::to_string(line.y) + ")");
            return ok;
        case Kind::Press: return Press(line, line.name);
        case Kind::Level: return OpenLevel(line);
        case Kind::Key: {
            host::KeyCode key{};
            host::KeyFromName(line.name, key);
            ScriptedInput::Key(driver_, key);
            return ok;
        }
        case Kind::Button: {
            host::PadButton button{};
            host::PadButtonFromName(line.name, button);
            ScriptedInput::Button(driver_, button);
            return ok;
        }
    }
    // Reached only by a kind that the switch does not name, as each case returns by itself.
    return ok;
}
