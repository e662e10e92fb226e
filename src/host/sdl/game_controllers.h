#pragma once

#include <SDL.h>

#include <vector>

namespace host::sdl {

// The game controllers plugged in, through SDL's controller layer and its mapping database:
// opened as they arrive, closed as they go, their buttons and left stick fed to the input.
class GameControllers {
public:
    // Starts the controller layer and opens every controller already there; false when the
    // machine has none to offer (the game plays on without).
    bool Open();
    void Close();
    // Takes the controller events among the window's; false for any other event.
    bool Handle(const SDL_Event& event);
    std::size_t count() const { return open_.size(); }

private:
    void OpenDevice(int deviceIndex);
    void CloseDevice(SDL_JoystickID id);

    std::vector<SDL_GameController*> open_;
    bool started_ = false;
};

}  // namespace host::sdl
