#pragma once

// A pair of ints: a cell position on the board.
struct int2 {
    int x = 0;
    int y = 0;

    friend bool operator==(const int2&, const int2&) = default;
};
