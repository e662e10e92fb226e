/*
 * Passes addresses and text to SDL and reports whether it accepted them; offscreen, both calls
 * refuse with false.
 */
#include "host/sdl/sdl_services.h"

#include <SDL.h>

namespace host {

bool SdlServices::OpenURL(const std::string& url) {
    if (offscreen_) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlServices::CopyText(const std::string& text) {
    if (offscreen_) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace host
