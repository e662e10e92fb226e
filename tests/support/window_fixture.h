#pragma once

// The game's real window, off screen: the SDL back end with the software renderer, as `chipfall
// shot` draws, for the tests that read pixels or feed the window's own events.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/app_window.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/sdl/sdl_window_factory.h"
#include "scene_fixture.h"
#include "tools/assets_dir.h"
#include "tools/window_game.h"

namespace window_test {

// Starts level `level` of the shipped data on its board in the open window, as `chipfall play
// --level-number` does; the fault's line, or empty when it started.
inline std::string StartLevel(int level, std::uint64_t seed) {
    WindowGameOptions options;
    options.assets = DefaultAssetsDir();
    options.levelNumber = level;
    options.seed = seed;
    std::string error;
    return StartWindowGame(options, false, error) ? std::string() : error;
}

class OffscreenWindowFixture : public scene_test::HostFixture {
protected:
    using HostFixture::HostFixture;

    void TearDown() override {
        HostFixture::TearDown();
        if (window) window->Close();
        host::Screen::Reset();
    }

    // Opens (or opens anew) a window of 540 x 960 pixels with fresh input.
    void OpenWindow() {
        if (window) window->Close();
        host::Input::Reset();
        host::AppWindow::SetFactory(&host::sdl::CreateSdlWindow);
        window = host::AppWindow::Create();
        ASSERT_TRUE(window);
        host::WindowOptions o;
        o.offscreen = true;
        o.width = 540;
        o.height = 960;
        std::string error;
        ASSERT_TRUE(window->Open(o, error)) << error;
    }

    std::unique_ptr<host::AppWindow> window;
};

}  // namespace window_test
