#pragma once

// One match through one cell: the runs of same-coloured matchable chips that stand on each side
// of the analysed chip along its row and its column. Made only by the match analysis; a record
// always has `h` or `v` set, so `count` is at least 3 (at least 5 when both are set).
struct Solution {
    int count = 0;      // chips in the match: the centre, plus the runs of every axis that counts
    int potencial = 0;  // weight of the match: centre's potential plus the counted runs' potentials
    int id = 0;         // colour id of the centre chip
    int x = 0;          // the analysed cell
    int y = 0;
    bool v = false;     // the vertical run counts: negV + posV >= 2
    bool h = false;     // the horizontal run counts: negH + posH >= 2
    int posV = 0;       // matching chips directly above the centre, without a gap
    int negV = 0;       // ... below it
    int posH = 0;       // ... to its right
    int negH = 0;       // ... to its left
};
