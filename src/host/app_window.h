#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

// How to open the game's window.
struct WindowOptions {
    std::string title = "Chipfall";
    int width = 540;   // size in screen points; the drawing surface may have more pixels
    int height = 960;  // on a high-density display
    // Draw into memory instead of a window: no display is needed (screenshots, tests).
    bool offscreen = false;
    bool vsync = true;
};

// The window the game runs in: it turns the platform's events into Input, paints the scene
// with the installed Renderer and shows each frame. The SDL back end provides it; the
// program installs its factory at start-up, so game code never sees SDL.
class AppWindow {
public:
    virtual ~AppWindow() = default;

    // Opens the window and installs its renderer; false with a one-line reason.
    virtual bool Open(const WindowOptions& options, std::string& error) = 0;
    // Feeds pending events to Input and the screen size; false once the player closed it.
    virtual bool PollEvents() = 0;
    // Paints the current scene (world, then interface) without showing it yet.
    virtual void Render() = 0;
    // Writes the frame last painted to a PNG file (call before Present).
    virtual bool SavePng(const std::filesystem::path& file, std::string& error) = 0;
    // The frame last painted, as 0xAARRGGBB pixels row by row from the top (call before
    // Present); false when there is none.
    virtual bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
    // Shows the painted frame, waiting for the display (or pacing to 60 frames a second).
    virtual void Present() = 0;
    // Real seconds since the previous call (the first call: one 60th of a second).
    virtual double FrameSeconds() = 0;
    // Closes the window and puts the null renderer back.
    virtual void Close() = 0;

    using Factory = std::unique_ptr<AppWindow> (*)();
    static void SetFactory(Factory factory);
    // A new window of the installed back end, or nullptr when the program has none.
    static std::unique_ptr<AppWindow> Create();
};

}  // namespace host
