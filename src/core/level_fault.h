#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One thing wrong with a level file. Rows and columns are 1-based: a grid row counts as the
// file writes it (top row first) and its column is the position of the code in the row string.
// A fault of the file as a whole (unreadable, not JSON) has no field; for a JSON syntax error
// row and column are the line and column of the text.
struct LevelFault {
    std::string file;
    std::string field;  // "width", "cells.chip", ...; empty for the file as a whole
    int row = 0;        // 0 when it does not apply
    int column = 0;     // 0 when it does not apply
    std::string message;

    friend bool operator==(const LevelFault&, const LevelFault&) = default;
};

// "FILE: field FIELD, row R, column C: message", leaving out what does not apply;
// "FILE: line L, column C: message" for a syntax error. Control characters are escaped, and a
// long field name or message is cut short, so that every fault takes one line.
std::string FormatLevelFault(const LevelFault& fault);

// As FormatLevelFault, with "warning: " before the message: for a value the game ignores.
std::string FormatLevelWarning(const LevelFault& warning);

// At most this many faults and warnings of one file are printed; a last line counts the rest.
inline constexpr std::size_t maxPrintedFaultsPerFile = 20;

// The lines to print for a list of faults (or warnings, with `warnings`): each file's first
// maxPrintedFaultsPerFile, then "FILE: ... and N more faults" for the rest of that file.
std::vector<std::string> FormatLevelFaults(const std::vector<LevelFault>& faults, bool warnings = false);
