#pragma once

#include <memory>

#include "host/app_window.h"

namespace host::sdl {

// A new SDL window (not yet open). The program installs it with AppWindow::SetFactory.
std::unique_ptr<AppWindow> CreateSdlWindow();

}  // namespace host::sdl
