/*
 * Plays the board by setting pointer, key and pad states and stepping frames, so the game meets
 * them through its ordinary input code. Every state change is followed by a step, which lets
 * press, movement and release be seen in separate frames. Swap and Tap return false without
 * stepping when the cell has no screen point.
 */
#include "input/scripted_input.h"

#include <algorithm>

#include "board/slot.h"
#include "core/utils.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"

std::optional<host::Vector2> ScriptedInput::CellScreenPoint(int x, int y) {
    host::Camera* camera = host::Camera::current;
    host::SceneObject* cell = host::SceneObject::Find(Slot::ObjectName(x, y));
    if (!camera || !cell) return std::nullopt;
    const host::Vector3 screen = camera->WorldToScreen(cell->position());
    return host::Vector2{screen.x, screen.y};
}

bool ScriptedInput::Swap(host::FrameDriver& driver, int x, int y, Side side) {
    return Swap([&driver] { driver.Step(); }, x, y, side);
}

bool ScriptedInput::Swap(const std::function<void()>& step, int x, int y, Side side) {
    const int sx = Utils::SideOffsetX(side);
    const int sy = Utils::SideOffsetY(side);
    // Accepts straight sides only: a diagonal offset gives 1 + 1 = 2.
    if (sx * sx + sy * sy != 1) return false;
    const auto start = CellScreenPoint(x, y);
    if (!start) return false;
    // Half as far again as the threshold, and never less than two pixels past it.
    const float threshold = 0.05f * static_cast<float>(host::Screen::height());
    // At a height of 1080 the threshold is 54 and the distance 81; the two-pixel margin decides
    // only below a height of 80.
    const float distance = std::max(threshold * 1.5f, threshold + 2.0f);
    // Screen y grows downwards, board y upwards.
    const host::Vector2 direction{static_cast<float>(sx), static_cast<float>(-sy)};

    host::Input::SetPointer(start->x, start->y, true);
    step();
    // Moves in thirds, 27, 54 and 81 pixels at that height, so the last one is past the threshold
    // while the button is still down.
    for (int i = 1; i <= 3; ++i) {
        const host::Vector2 p = *start + direction * (distance * static_cast<float>(i) / 3.0f);
        host::Input::SetPointer(p.x, p.y, true);
        step();
    }
    const host::Vector2 end = *start + direction * distance;
    host::Input::SetPointer(end.x, end.y, false);
    step();
    return true;
}

bool ScriptedInput::Tap(host::FrameDriver& driver, int x, int y) {
    return Tap([&driver] { driver.Step(); }, x, y);
}

bool ScriptedInput::Tap(const std::function<void()>& step, int x, int y) {
    const auto at = CellScreenPoint(x, y);
    if (!at) return false;
    host::Input::SetPointer(at->x, at->y, true);
    step();
    host::Input::SetPointer(at->x, at->y, false);
    step();
    return true;
}

void ScriptedInput::Key(host::FrameDriver& driver, host::KeyCode key) {
    host::Input::SetKey(key, true);
    driver.Step();
    // The release gets its own step, so a following call with the same key is a new press.
    host::Input::SetKey(key, false);
    driver.Step();
}

void ScriptedInput::Button(host::FrameDriver& driver, host::PadButton button) {
    host::Input::SetPadButton(button, true);
    driver.Step();
    host::Input::SetPadButton(button, false);
    driver.Step();
}
