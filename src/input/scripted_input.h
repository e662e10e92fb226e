#pragma once

// Scripted gestures for the headless driver, fed through the same input state the window
// fills, so a script plays exactly the path a player's hand takes:
//
//   `swap X Y SIDE`  ->  ScriptedInput::Swap(driver, X, Y, side)
//   `tap X Y`        ->  ScriptedInput::Tap(driver, X, Y)
//   `key NAME`       ->  ScriptedInput::Key(driver, key)
//   `button NAME`    ->  ScriptedInput::Button(driver, button)
//
// Each call steps the frames the gesture needs (five for a swap, two for a tap) and returns
// with the button released; what the gesture sets off (the swap animation, the cut) then
// plays out in the frames the script waits.

#include <functional>
#include <optional>

#include "core/side.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/vector.h"

class ScriptedInput {
public:
    // Where board cell (x, y) shows on the screen (pixels, y down), through Camera::current; none
    // when the board has no such cell or there is no camera.
    static std::optional<host::Vector2> CellScreenPoint(int x, int y);

    // Presses on cell (x, y), drags past the swap threshold towards `side` (Top, Bottom, Right
    // or Left) over three frames and releases. Returns false, stepping nothing, when the cell
    // cannot be found on the screen or `side` is not a straight side.
    static bool Swap(host::FrameDriver& driver, int x, int y, Side side);
    static bool Swap(const std::function<void()>& step, int x, int y, Side side);

    // A press and a release on cell (x, y), one frame each. Returns false, stepping nothing,
    // when the cell cannot be found on the screen.
    static bool Tap(host::FrameDriver& driver, int x, int y);
    static bool Tap(const std::function<void()>& step, int x, int y);

    // A key or a controller button pressed for one frame and released for the next.
    static void Key(host::FrameDriver& driver, host::KeyCode key);
    static void Button(host::FrameDriver& driver, host::PadButton button);
};
