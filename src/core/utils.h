#pragma once

#include <array>
#include <functional>

#include "core/side.h"
#include "host/task.h"

// Direction steps and the fixed direction lists that the whole game iterates in this order.
class Utils {
public:
    // x step of a direction: +1 right, -1 left; 0 for Null and for values outside 1..8.
    static int SideOffsetX(Side s);
    // y step of a direction: +1 up, -1 down; 0 for Null and for values outside 1..8.
    static int SideOffsetY(Side s);
    // The opposite direction; Null for Null and for values outside 1..8.
    static Side MirrorSide(Side s);
    // The horizontal component (Right, Left or Null).
    static Side SideHorizontal(Side s);
    // The vertical component (Top, Bottom or Null).
    static Side SideVertical(Side s);

    // Every direction: Top, Bottom, Right, Left, then the corners with TopLeft before TopRight.
    static constexpr std::array<Side, 8> allSides{
        Side::Top, Side::Bottom, Side::Right, Side::Left,
        Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
    static constexpr std::array<Side, 4> straightSides{
        Side::Top, Side::Bottom, Side::Right, Side::Left};
    static constexpr std::array<Side, 4> slantedSides{
        Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};

    // A wait that ends once `condition` has held without a break for more than `delay`
    // seconds of real time; one false frame starts the count again. The condition is first
    // read in the frame the wait begins, and the wait lasts at least one frame. Awaited, it
    // waits in place; handed to StartTask, it runs as a task of its own.
    static host::WaitHeld WaitFor(std::function<bool()> condition, float delay);
};
