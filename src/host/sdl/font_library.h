#pragma once

#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace host::sdl {

// The game's fonts: a sans face with Cyrillic letters (regular and bold), found through
// fontconfig, opened at the sizes asked for.
class FontLibrary {
public:
    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // Finds the font files; false with a reason when no face with Cyrillic is installed.
    bool Init(std::string& error);
    // A font whose line is about `pixelHeight` pixels high, with an outline of `outline`
    // pixels (0: none). Owned by the library.
    TTF_Font* Get(int pixelHeight, bool bold, int outline);
    const std::string& regularFile() const { return regular_; }

private:
    std::string regular_, bold_;
    float heightPerPoint_ = 1.17f;  // line height over point size, measured in Init
    std::map<std::tuple<int, bool, int>, TTF_Font*> open_;
};

}  // namespace host::sdl
