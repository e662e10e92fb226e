#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/side.h"

// One line of a `chipfall run` script.
struct RunScriptLine {
    enum class Kind { WaitQuiet, WaitFrames, WaitSeconds, WaitPage, Dump, Swap, Tap, Press, Level, Key, Button };

    Kind kind = Kind::Dump;
    int line = 0;         // 1-based line number in the script
    double seconds = 0;   // wait quiet / wait seconds
    long frames = 0;      // wait frames
    std::string name;     // wait page / press / key / button
    int x = 0, y = 0;     // swap / tap: a board cell
    Side side = Side::Null;  // swap
    int number = 0;       // level

    // The line's text as a script would write it (messages quote it).
    std::string Text() const;
};

struct RunScript {
    std::vector<RunScriptLine> lines;
    // The first fault, as "line N: message"; empty when the script is valid.
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses a whole script. Blank lines and comments (from a `#` that starts a word to the end of
// the line) are skipped; the first bad line makes the script invalid.
RunScript ParseRunScript(std::string_view text);
