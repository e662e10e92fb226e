#pragma once

#include "host/app_window.h"
#include "host/application.h"
#include "host/audio.h"

namespace host {

// What a back end built as a loadable module hands the program: the factories and the
// player's folder it would otherwise install itself. The module holds no copy of the game: it uses
// the program's own classes and statics, so it only fits the build it came with.
struct BackEndModule {
    // Raised whenever this struct or the classes it hands over change shape.
    static constexpr int currentInterface = 1;
    int interface = currentInterface;
    AppWindow::Factory window = nullptr;
    AudioDevice::Factory audio = nullptr;
    Application::FolderSource userDataFolder = nullptr;
};

// The name of the module's one entry point, a C function taking nothing and returning a
// `const BackEndModule*`.
inline constexpr const char* backEndModuleEntry = "chipfall_back_end_module";

}  // namespace host
