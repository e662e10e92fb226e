#pragma once

#include <filesystem>

namespace host::sdl {

// SDL's answers for Application's folders; the program installs them with
// Application::SetFolderSources.

// The folder of the running program (SDL's base path); empty when SDL cannot tell.
std::filesystem::path SdlProgramFolder();
// The player's folder for settings and saves (SDL's pref path for "chipfall", made if
// missing); empty when SDL cannot tell.
std::filesystem::path SdlUserDataFolder();

}  // namespace host::sdl
