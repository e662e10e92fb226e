// Built only with the SDL back end as a module (CHIPFALL_BACK_END_MODULE names its file).
#ifdef CHIPFALL_BACK_END_MODULE

#include "back_end_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/back_end_module.h"

namespace {

// Where the module may be: beside the program (a build folder), then where the install puts
// it, seen from the installed program. Both are found from the program's own file only.
std::vector<std::filesystem::path> ModulePlaces() {
    const std::filesystem::path program = host::Application::ProgramFolder();
    if (program.empty()) return {};
    return {program / CHIPFALL_BACK_END_MODULE,
            (program / CHIPFALL_INSTALLED_MODULE_DIR / CHIPFALL_BACK_END_MODULE).lexically_normal()};
}

struct LoadedModule {
    const host::BackEndModule* module = nullptr;
    std::string failure;
};

LoadedModule Load() {
    const std::vector<std::filesystem::path> places = ModulePlaces();
    std::string looked;
    for (const std::filesystem::path& file : places) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            looked += (looked.empty() ? "" : ", ") + file.string();
            continue;
        }
        // Never closed: SDL keeps threads and exit handlers of its own.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return {nullptr, "cannot load the window and sound back end " + file.string() + ": " +
                                 (why ? why : "no reason given")};
        }
        using Entry = const host::BackEndModule* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, host::backEndModuleEntry));
        const host::BackEndModule* module = entry ? entry() : nullptr;
        if (!module || module->interface != host::BackEndModule::currentInterface)
            return {nullptr, "the window and sound back end " + file.string() + " is not this program's"};
        return {module, {}};
    }
    return {nullptr, "the window and sound back end " + std::string(CHIPFALL_BACK_END_MODULE) +
                         " is missing (looked for " + (looked.empty() ? "the program's own folder" : looked) + ")"};
}

// The module, loaded on the first call; a failure is told once, on the error stream.
const host::BackEndModule* Module(std::string& failure) {
    static const LoadedModule loaded = [] {
        LoadedModule result = Load();
        if (!result.module) std::cerr << "chipfall: error: " << result.failure << "\n";
        return result;
    }();
    failure = loaded.failure;
    return loaded.module;
}

std::unique_ptr<host::AppWindow> CreateWindow() {
    std::string failure;
    const host::BackEndModule* module = Module(failure);
    return module && module->window ? module->window() : nullptr;
}

std::unique_ptr<host::AudioDevice> CreateAudioDevice(std::string& reason) {
    const host::BackEndModule* module = Module(reason);
    if (!module || !module->audio) return nullptr;
    return module->audio(reason);
}

std::filesystem::path UserDataFolder() {
    std::string failure;
    const host::BackEndModule* module = Module(failure);
    return module && module->userDataFolder ? module->userDataFolder() : std::filesystem::path();
}

}  // namespace

void InstallBackEndModuleOnDemand() {
    host::AppWindow::SetFactory(&CreateWindow);
    host::AudioDevice::SetFactory(&CreateAudioDevice);
    host::Application::SetFolderSources(nullptr, &UserDataFolder);
}

// Fontconfig, under the module, keeps its configuration cache for the life of the process by
// design. The leak checker of sanitizer builds takes its suppressions from the program only,
// never from a loaded module, so the program says it (font_library.cpp does for linked builds).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

#endif  // CHIPFALL_BACK_END_MODULE
