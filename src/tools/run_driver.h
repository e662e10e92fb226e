#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "host/headless/frame_driver.h"
#include "tools/run_script.h"

// Plays a parsed `chipfall run` script against the scene in play: steps frames with the fixed
// time step, feeds the scripted gestures and prints a JSON line for every `dump`.
class RunDriver {
public:
    // Exit statuses of a run.
    static constexpr int ok = 0;
    static constexpr int badScript = 2;
    static constexpr int gaveUp = 3;

    // `scriptName` names the script in messages; `limit` is the longest any wait may take, in
    // simulated seconds.
    RunDriver(double step, double limit, std::string scriptName, std::ostream& out, std::ostream& err);

    // Runs every line in order; stops at the first that fails, with its message on `err`.
    int Execute(const RunScript& script);

    // Lines the scene cannot play yet (they need the menus); "" when the line is playable.
    static std::string Unavailable(const RunScriptLine& line);

    host::FrameDriver& frames() { return driver_; }

private:
    int Run(const RunScriptLine& line);
    int Press(const RunScriptLine& line, const std::string& name);
    int OpenLevel(const RunScriptLine& line);
    // Clicks the visible button `name` (two frames); false, stepping nothing, when none shows.
    bool Click(const std::string& name);
    // Steps until no panel clip runs; false when the limit ran out first.
    bool WaitPanels();
    // Steps until `done` holds after a frame; false when the limit ran out first.
    bool StepUntil(const std::function<bool()>& done);
    int Fail(const RunScriptLine& line, int status, const std::string& message);
    std::string CountersText() const;

    host::FrameDriver driver_;
    double limit_;
    std::string scriptName_;
    std::ostream& out_;
    std::ostream& err_;
};
