#include "host/sdl/sdl_folders.h"

#include <SDL.h>

namespace host::sdl {

namespace {

// Takes a path SDL made for us, gives it back to SDL, and drops its trailing separator.
std::filesystem::path Adopt(char* text) {
    if (!text) return {};
    std::filesystem::path p(text);
    SDL_free(text);
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

}  // namespace

std::filesystem::path SdlProgramFolder() { return Adopt(SDL_GetBasePath()); }

// No organisation folder: on the desktop the saves go to $XDG_DATA_HOME/chipfall.
std::filesystem::path SdlUserDataFolder() { return Adopt(SDL_GetPrefPath("", "chipfall")); }

}  // namespace host::sdl
