#pragma once

#include <string>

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
// "FILE: line L, column C: message" for a syntax error.
std::string FormatLevelFault(const LevelFault& fault);

// As FormatLevelFault, with "warning: " before the message: for a value the game ignores.
std::string FormatLevelWarning(const LevelFault& warning);
