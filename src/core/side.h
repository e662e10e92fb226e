#pragma once

// The eight directions from a cell to its neighbours, and none. Board rows count upward,
// so Top is the step to y + 1.
enum class Side : int {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};
