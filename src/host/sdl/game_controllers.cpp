/*
 * Feeds SDL controller events into the game's Input. Open starts the subsystem and opens the
 * controllers already present; after that Handle opens, closes and reads them as events arrive.
 * Open controllers are kept in one list, where the instance id tells them apart. Input is given no
 * controller id, so all of them act as a single pad.
 */
#include "host/sdl/game_controllers.h"

#include <algorithm>

#include "host/input.h"

namespace host::sdl {

namespace {

// The controller layer's buttons as the game knows them; the rest are not read.
bool ToPadButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        // `out` is left unset here, so the caller must test the result before reading it.
        default: return false;
    }
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL axes run from -32768 to 32767, so full right gives exactly 1 and full left a hair beyond
    // -1.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

bool GameControllers::Open() {
    // A second call changes nothing, so one start is matched by the one quit in Close.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    SDL_GameControllerEventState(SDL_ENABLE);
    // Controllers present at start arrive as "device added" events too; opening them here as
    // well is harmless, OpenDevice skips one already open.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
    return true;
}

void GameControllers::Close() {
    // The controllers are closed first, while the subsystem that owns them is still running.
    for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void GameControllers::OpenDevice(int deviceIndex) {
    // Joysticks without a controller mapping are passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as devices come and go, while the instance id stays with a controller
    // as long as it is connected, so duplicates are found by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : open_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) open_.push_back(pad);
}

void GameControllers::CloseDevice(SDL_JoystickID id) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    // A controller that was never opened leaves the input untouched.
    if (it == open_.end()) return;
    SDL_GameControllerClose(*it);
    open_.erase(it);
    // A controller pulled out with a button held must not leave it held.
    for (int b = 0; b < padButtonCount; ++b)
        if (Input::GetPadButton(static_cast<PadButton>(b))) Input::SetPadButton(static_cast<PadButton>(b), false);
    // A removed controller sends no more motion events, so a tilted stick would otherwise stay
    // tilted.
    Input::SetPadStick(0, 0);
}

bool GameControllers::Handle(const SDL_Event& e) {
    switch (e.type) {
        // `which` changes meaning between these two events: a device index on arrival, an instance
        // id on removal.
        case SDL_CONTROLLERDEVICEADDED: OpenDevice(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: CloseDevice(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            // A button the game does not read changes nothing, but the event still counts as
            // handled.
            if (ToPadButton(e.cbutton.button, button)) Input::SetPadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
                // The event carries one axis while SetPadStick takes both, so both are read
                // afresh. Triggers and the right stick are swallowed without effect.
                if (pad) Input::SetPadStick(Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), Axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
            }
            return true;
        default: return false;
    }
}

}  // namespace host::sdl
