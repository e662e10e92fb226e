#pragma once

#include <cstdint>

#include <SDL.h>

#include "host/app_window.h"
#include "host/sdl/game_controllers.h"
#include "host/vector.h"

namespace host::sdl {

class SdlRenderer;

// The game's window over SDL: resizable and aware of high-density displays, or (offscreen)
// a surface in memory with the software renderer, which needs no display at all. Pointer,
// touch and the back key (Escape) go to Input; the drawing surface's size goes to Screen.
class SdlWindow : public AppWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    bool Open(const WindowOptions& options, std::string& error) override;
    bool PollEvents() override;
    void Render() override;
    bool SavePng(const std::filesystem::path& file, std::string& error) override;
    bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) override;
    void Present() override;
    double FrameSeconds() override;
    void Close() override;

private:
    void UpdateScreenSize();
    Vector2 ToPixels(float x, float y) const;

    GameControllers controllers_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    SdlRenderer* drawing_ = nullptr;  // owned by Renderer::Install
    bool vsync_ = false;
    bool offscreen_ = false;
    bool sdlStarted_ = false;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t lastPresent_ = 0;
    float pointScaleX_ = 1, pointScaleY_ = 1;
};

}  // namespace host::sdl
