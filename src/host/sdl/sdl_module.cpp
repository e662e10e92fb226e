// The SDL back end's entry point when it is built as the program's loadable module.

#include "host/back_end_module.h"
#include "host/sdl/mixer_audio_device.h"
#include "host/sdl/sdl_folders.h"
#include "host/sdl/sdl_window_factory.h"

extern "C" __attribute__((visibility("default"))) const host::BackEndModule* chipfall_back_end_module() {
    static const host::BackEndModule module{host::BackEndModule::currentInterface, &host::sdl::CreateSdlWindow,
                                            &host::sdl::CreateMixerDevice, &host::sdl::SdlUserDataFolder};
    return &module;
}
