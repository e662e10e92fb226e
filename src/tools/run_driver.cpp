#include "tools/run_driver.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "host/clock.h"
#include "host/data_file.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "tools/run_dump.h"
#include "ui/ui_server.h"

namespace {

bool Quiet() {
    const SessionAssistant* s = SessionAssistant::main;
    return !s || s->CanIWait();
}

std::string CurrentPage() { return UIServer::main ? UIServer::main->currentPage : std::string(); }

}  // namespace

RunDriver::RunDriver(double step, double limit, std::string scriptName, std::ostream& out, std::ostream& err)
    : driver_(step), limit_(limit), scriptName_(std::move(scriptName)), out_(out), err_(err) {}

std::string RunDriver::Unavailable(const RunScriptLine& line) {
    using Kind = RunScriptLine::Kind;
    if (line.kind == Kind::Level || line.kind == Kind::Press) return "not available yet (it needs the menus)";
    return "";
}

int RunDriver::Execute(const RunScript& script) {
    for (const RunScriptLine& line : script.lines) {
        if (int status = Run(line); status != ok) return status;
    }
    return ok;
}

bool RunDriver::StepUntil(const std::function<bool()>& done) { return driver_.StepUntil(done, limit_); }

std::string RunDriver::CountersText() const {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s) return "no session";
    return "animate " + std::to_string(s->animate) + ", matching " + std::to_string(s->matching) + ", gravity " +
           std::to_string(s->gravity);
}

int RunDriver::Fail(const RunScriptLine& line, int status, const std::string& message) {
    err_ << "chipfall run: " << host::PrintableText(scriptName_) << ": line " << line.line << ": "
         << host::PrintableText(line.Text()) << ": " << host::PrintableText(message)
         << "\n";
    return status;
}

int RunDriver::Run(const RunScriptLine& line) {
    using Kind = RunScriptLine::Kind;
    std::ostringstream limitText;
    limitText << limit_;
    const std::string gaveUpText = "gave up after " + limitText.str() + " simulated seconds";
    switch (line.kind) {
        case Kind::Dump:
            out_ << RunDump().dump() << "\n";
            out_.flush();
            return ok;
        case Kind::WaitQuiet: {
            double quiet = 0;
            const double needed = line.seconds;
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
                StepUntil([] { return false; });
                return Fail(line, gaveUp, gaveUpText + " (the wait is longer than the limit)");
            }
            if (!StepUntil([&] { return host::Clock::realTime() >= end - slack; }))
                return Fail(line, gaveUp, gaveUpText);
            return ok;
        }
        case Kind::WaitPage: {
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
            if (!ScriptedInput::Tap(driver_, line.x, line.y))
                return Fail(line, badScript, "the board shows no cell (" + std::to_string(line.x) + ", " +
                                                 std::to_string(line.y) + ")");
            return ok;
        case Kind::Press:
        case Kind::Level: return Fail(line, badScript, Unavailable(line));
    }
    return ok;
}
