/*
 * Follows a press from the pointer to a swap request. OnFrame picks the touch or the pointer path,
 * Press remembers the chip and the starting point, and Drag measures later positions against that
 * point until the threshold is passed. Press and GetChipFromTouch both go through PointerQuery, so
 * each overwrites the shared hit.
 */
#include "input/control_assistant.h"

#include <cmath>

#include "chips/chip.h"
#include "core/utils.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/clock.h"

void ControlAssistant::OnCreate() {
    main = this;
    isMobilePlatform = false;
}

void ControlAssistant::OnDestroyed() {
    if (main == this) main = nullptr;
}

bool ControlAssistant::PassesThreshold(host::Vector2 delta, float screenHeight) {
    return delta.Magnitude() > 0.05f * screenHeight;
}

std::vector<Side> ControlAssistant::SidesOfDrag(host::Vector2 delta) {
    std::vector<Side> sides;
    // Screen y grows downwards; the sides' directions have y up.
    const double dx = delta.x;
    const double dy = -static_cast<double>(delta.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    // A drag of no length has no direction, and the division below would fail.
    if (length <= 0) return sides;
    for (Side side : Utils::straightSides) {
        // The angle comes from the dot product with each side's unit step, clamped because
        // rounding just past 1 would make acos return NaN. A drag of (30, -10) is about 18 degrees
        // from Right and 72 from Top, so it yields Right alone; (30, -30) yields both.
        const double cosine = (dx * Utils::SideOffsetX(side) + dy * Utils::SideOffsetY(side)) / length;
        const double degrees = std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) * (180.0 / 3.14159265358979323846);
        // A hair of slack so a drag exactly along a diagonal counts for both of its sides.
        if (degrees <= 45.0 + 1e-6) sides.push_back(side);
    }
    return sides;
}

host::Camera* ControlAssistant::ActiveCamera() const {
    if (host::Camera* c = controlCamera.Get()) return c;
    return host::Camera::current;
}

void ControlAssistant::PointerQuery(host::Vector2 screen) {
    host::Camera* camera = ActiveCamera();
    if (!camera) {
        // Without a camera the previous result must not pass for a new one.
        hit = {};
        return;
    }
    const host::Vector3 world = camera->ScreenToWorld({screen.x, screen.y, 0});
    hit = host::PointQuery::HitAt({world.x, world.y});
}

Chip* ControlAssistant::HitChip() const {
    host::SceneObject* go = hit.sceneObject();
    return go ? go->GetBehaviour<Chip>() : nullptr;
}

bool ControlAssistant::Press(host::Vector2 screen) {
    if (host::Input::IsOverInterface(screen)) return false;  // a panel over the board took it
    PointerQuery(screen);
    if (!hit.sceneObject()) return false;
    // Null when the object hit carries no Chip; the press still counts, and Drag then does
    // nothing.
    pressedChip = HitChip();
    pressPoint = screen;
    return true;
}

void ControlAssistant::Drag(host::Vector2 screen) {
    if (!pressedChip) return;
    const host::Vector2 delta = screen - pressPoint;
    if (!PassesThreshold(delta, static_cast<float>(host::Screen::height()))) return;
    for (Side side : SidesOfDrag(delta))
        if (Chip* chip = pressedChip.Get()) chip->Swap(side);
    // Used up once the threshold is passed, whatever Swap decided, so going on with the same drag
    // asks nothing more.
    pressedChip = nullptr;
}

void ControlAssistant::OnFrame() {
    // A held button keeps the frames running even when the input is quiet, because a drag is
    // measured while it is held.
    if (host::Input::Quiet() && !host::Input::GetMouseButton(0)) {
        // No press, drag, finger or wheel now, nor any before more input comes.
        SleepFrames();
        host::Input::WakeOnInput(this);
        return;
    }
    if (host::Clock::timeScale() == 0) return;
    if (isMobilePlatform) {
        if (host::Input::touchCount() < 1) return;
        const host::Touch touch = host::Input::GetTouch(0);
        if (touch.phase == host::TouchPhase::Began && !Press(touch.position)) return;
        Drag(touch.position);
        return;
    }
    if (!host::Input::PointerButtonOrWheel()) return;  // no press and no drag this frame
    const host::Vector2 pointer = host::Input::pointerPosition();
    // In the frame of the press Drag runs too, but with a zero delta that cannot pass the
    // threshold.
    if (host::Input::GetMouseButtonDown(0) && !Press(pointer)) return;
    if (host::Input::GetMouseButton(0)) Drag(pointer);
}

Chip* ControlAssistant::GetChipFromTouch() {
    if (isMobilePlatform) {
        if (host::Input::touchCount() < 1) return nullptr;
        PointerQuery(host::Input::GetTouch(0).position);
    } else {
        PointerQuery(host::Input::pointerPosition());
    }
    return HitChip();
}
