#include <iostream>
#include <string>
#include <vector>

#include "host/application.h"
#include "tools/commands.h"
#ifdef CHIPFALL_HAVE_SDL
#include "host/sdl/mixer_audio_device.h"
#include "host/sdl/sdl_folders.h"
#include "host/sdl/sdl_window_factory.h"
#endif

int main(int argc, char** argv) {
#ifdef CHIPFALL_HAVE_SDL
    host::AppWindow::SetFactory(&host::sdl::CreateSdlWindow);
    host::AudioDevice::SetFactory(&host::sdl::CreateMixerDevice);
    host::Application::SetFolderSources(&host::sdl::SdlProgramFolder, &host::sdl::SdlUserDataFolder);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunChipfall(args, std::cout, std::cerr);
}
