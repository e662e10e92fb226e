/*
 * Opens an SDL window, or offscreen a surface in memory, and runs its frame loop: events in,
 * picture out, time measured. Open builds the one SDL renderer that drawing, reading back and
 * presenting share, and Close takes it down again. PollEvents turns SDL events into calls on
 * Input, with positions in drawing pixels. Render paints the frame, SavePng and ReadPixels fetch
 * it from the renderer, and Present shows it, so reading belongs between Render and Present.
 */
#include "host/sdl/sdl_window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>

#include "host/input.h"
#include "host/render_pass.h"
#include "host/screen.h"
#include "host/sdl/sdl_renderer.h"
#include "host/sdl/sdl_services.h"
#include "host/sdl/sdl_window_factory.h"

namespace host::sdl {

std::unique_ptr<AppWindow> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

// Close may have run already, by hand or from a failed Open; it clears each pointer it releases,
// so no SDL object is destroyed twice.
SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // Set first, because the driver, the subsystems started here and those Close quits all depend
    // on it.
    offscreen_ = options.offscreen;
    Application::InstallServices(std::make_unique<SdlServices>(offscreen_));
    if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Stops SDL from making finger events out of the mouse, or a click would reach Input a second
    // time as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!offscreen_ && !std::getenv("SDL_VIDEODRIVER")) {
        // Decide here rather than let SDL probe: its probes write to the console, and it would
        // fall back to a driver that shows nothing.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display.
        const bool haveX11 = x11 && *x11, haveWayland = wayland && *wayland;
        if (!haveX11 && !haveWayland) {
            error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        if (!haveWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The software renderer draws into a plain surface, so offscreen does without the video
    // subsystem; PollEvents still needs events.
    const Uint32 systems = offscreen_ ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(systems) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    sdlStarted_ = true;
    controllers_.Open();
    if (!offscreen_) {
        const char* driver = SDL_GetCurrentVideoDriver();
        // A driver named in SDL_VIDEODRIVER skips the check above, so one that shows nothing is
        // caught here, once SDL has started. The name is null when no video driver runs, hence the
        // empty string.
        const std::string d = driver ? driver : "";
        if (d == "offscreen" || d == "dummy" || d == "evdev") {
            error = "no display available (the video driver '" + d + "' shows nothing)";
            Close();
            return false;
        }
    }
    const int imgFlags = IMG_INIT_PNG;
    // IMG_Init returns the loaders that are ready, which may be more than were asked for, so only
    // the PNG bit is compared.
    if ((IMG_Init(imgFlags) & imgFlags) != imgFlags) {
        error = std::string("cannot start the image loader: ") + IMG_GetError();
        Close();
        return false;
    }
    auto fonts = std::make_unique<FontLibrary>();
    if (!fonts->Init(error)) {
        Close();
        return false;
    }
    if (offscreen_) {
        // The renderer keeps drawing into this surface, so the surface has to outlive it; Close
        // frees them in that order.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            error = std::string("cannot draw off screen: ") + SDL_GetError();
            Close();
            return false;
        }
    } else {
        // SDL reads this hint when a texture is created, so it comes before any drawing.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 240, 240);
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // Without an accelerated renderer, drawing falls back to software, asked for without
        // vertical sync.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        // Takes what the renderer reports, not what the options asked for: Present does its own
        // pacing when this is false.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    auto drawing = std::make_unique<SdlRenderer>(renderer_, std::move(fonts));
    // Ownership moves to Renderer below; this plain pointer stays valid until Close installs
    // nullptr.
    drawing_ = drawing.get();
    // Off screen every frame must come out the same from run to run; in the window art is
    // rasterised beside the drawing.
    drawing_->sprites().SetAsync(!offscreen_);
    Renderer::Install(std::move(drawing));
    UpdateScreenSize();
    lastCounter_ = SDL_GetPerformanceCounter();
    lastPresent_ = lastCounter_;
    return true;
}

// Copes with whatever stage Open reached, since each SDL object is released only if it exists. The
// order matters: drawing textures, then the SDL renderer, then the surface or window under it, and
// the subsystems last.
void SdlWindow::Close() {
    Application::InstallServices(nullptr);
    if (drawing_) {
        Renderer::Install(nullptr);  // its textures go before the SDL renderer
        drawing_ = nullptr;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    controllers_.Close();
    if (sdlStarted_) {
        // Must name the same subsystems as Open, because SDL counts the starts of each one.
        SDL_QuitSubSystem(offscreen_ ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS));
        sdlStarted_ = false;
    }
}

void SdlWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (window_) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &pw, &ph);
        // Pixels per window point: a window 800 points wide with an output of 1600 pixels gives 2,
        // so a mouse x of 100 becomes 200. Offscreen there is no window and both scales stay 1.
        pointScaleX_ = pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f;
        pointScaleY_ = ph > 0 ? static_cast<float>(h) / static_cast<float>(ph) : 1.0f;
    }
    Input::SetScreenSize(w, h);
}

Vector2 SdlWindow::ToPixels(float x, float y) const { return {x * pointScaleX_, y * pointScaleY_}; }

// Returns false once a quit event was seen, but still empties the queue first.
bool SdlWindow::PollEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_RENDER_TARGETS_RESET:
                if (drawing_) drawing_->InvalidateFrame();
                break;
            case SDL_RENDER_DEVICE_RESET:
                // ForgetTextures has to be called between frames, so PollEvents must not run in
                // the middle of Render.
                if (drawing_) drawing_->ForgetTextures();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateScreenSize();
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches, marked with this id. They are
                // skipped here and at the buttons, as the finger events below already report them.
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    const Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    Input::SetPointerPosition(p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
                    const Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    Input::SetPointerPosition(p.x, p.y);
                    Input::SetSecondaryButton(e.type == SDL_MOUSEBUTTONDOWN);
                }
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    const Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    Input::SetPointer(p.x, p.y, e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, not points, so they skip ToPixels:
                // 0.25 on a screen 1080 wide is 270.
                const float x = e.tfinger.x * static_cast<float>(Screen::width());
                const float y = e.tfinger.y * static_cast<float>(Screen::height());
                const int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) Input::TouchDown(id, x, y);
                else if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, x, y);
                else Input::TouchUp(id, x, y);
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::FeedWheel(e.wheel.preciseY);
                break;
            case SDL_TEXTINPUT:
                Input::FeedText(e.text.text);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.type == SDL_KEYDOWN) {
                    const SDL_Keycode k = e.key.keysym.sym;
                    const bool control = (e.key.keysym.mod & KMOD_CTRL) != 0;
                    // Key presses carry the key itself, with no Shift applied, and the state of
                    // Ctrl: Ctrl+C arrives as 'c' with true. Only codes 32 to 126 fit the plain
                    // char; typed text comes through SDL_TEXTINPUT. A held key feeds again with
                    // each repeat.
                    if (k == SDLK_BACKSPACE) Input::FeedKeyPress({'\b', control});
                    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) Input::FeedKeyPress({'\r', control});
                    else if (k >= 32 && k < 127) Input::FeedKeyPress({static_cast<char>(k), control});
                }
                // Separate from the presses above: this records a key as down or up, so it needs
                // both events. Keys not listed here are looked up by SDL's name for them, ignoring
                // repeats, and `key` is used only when the lookup succeeds.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::SetKey(KeyCode::Escape, e.type == SDL_KEYDOWN);
                else if (e.key.keysym.sym == SDLK_r)
                    Input::SetKey(KeyCode::R, e.type == SDL_KEYDOWN);
                else if (e.key.keysym.sym == SDLK_n)
                    Input::SetKey(KeyCode::N, e.type == SDL_KEYDOWN);
                else if (e.key.keysym.sym == SDLK_F1)
                    Input::SetKey(KeyCode::F1, e.type == SDL_KEYDOWN);
                else if (KeyCode key; !e.key.repeat && KeyFromName(SDL_GetKeyName(e.key.keysym.sym), key))
                    Input::SetKey(key, e.type == SDL_KEYDOWN);
                break;
            default:
                // Whatever the window has no case for goes to the controllers, which get their
                // events only this way.
                controllers_.Handle(e);
                break;
        }
    }
    return open;
}

void SdlWindow::Render() {
    if (!drawing_) return;
    // The pass hands its drawing calls to the renderer, and EndFrame paints them; nothing is shown
    // until Present.
    RenderPass::Render(*drawing_);
    drawing_->EndFrame();
}

// Call it after Render and before Present, since SDL does not promise the back buffer's content
// once it was presented.
bool SdlWindow::SavePng(const std::filesystem::path& file, std::string& error) {
    if (!renderer_) {
        error = "no window";
        return false;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // SDL may pad the rows of a surface, so its own pitch is passed instead of the width times 4.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, file.string().c_str()) != 0) {
        error = file.string() + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// Gives one ARGB value per pixel, rows from the top without padding: 320 by 200 makes 64000
// values, 1280 bytes a row. Without a renderer the arguments are left untouched.
bool SdlWindow::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    if (!renderer_) return false;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

void SdlWindow::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    if (!vsync_ && !offscreen_) {
        // No vertical sync: hold the pace at about 60 frames a second.
        const std::uint64_t freq = SDL_GetPerformanceFrequency();
        const std::uint64_t frame = freq / 60;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // With a million ticks a second a frame is 16666; presenting 10000 ticks after the last
        // one leaves 6666, a delay of 6 ms, rounded down. The test also keeps the unsigned
        // subtraction from wrapping when the frame is late.
        if (now - lastPresent_ < frame) SDL_Delay(static_cast<Uint32>((frame - (now - lastPresent_)) * 1000 / freq));
        // Read again after the wait, so the next frame is timed from here and a late frame is not
        // made up for by shorter ones.
        lastPresent_ = SDL_GetPerformanceCounter();
    }
}

// Seconds since the previous call, or since Open for the first. Each call restarts the count, so
// call it once a frame. A long pause comes back in full; a zero difference becomes a sixtieth, so
// the result is above zero.
double SdlWindow::FrameSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double s = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return s > 0 ? s : 1.0 / 60.0;
}

}  // namespace host::sdl
