/*
 * Picks a regular and a bold font file once, then opens them on demand at pixel sizes. Init must
 * succeed before Get, since it sets the file paths and measures the ratio that turns a pixel
 * height into a point size. Get keeps each opened font in a map that owns it until the library is
 * destroyed.
 */
#include "host/sdl/font_library.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>

namespace host::sdl {

namespace {

// The file of the best installed face for `pattern` that has Cyrillic letters, or "".
std::string Match(const char* pattern) {
    std::string file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return file;
    // Fontconfig expects both substitutions to be done before matching.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        bool cyrillic = false;
        // FcFontMatch returns the closest face even if it lacks the language asked for, so the
        // letters themselves are checked.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars)
            cyrillic = FcCharSetHasChar(chars, 0x0416) && FcCharSetHasChar(chars, 0x044F);  // Ж, я
        if (cyrillic && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        // `path` belongs to the match, so it is copied into `file` before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

}  // namespace

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so the library has to go before
    // TTF_Quit.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

bool FontLibrary::Init(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    if (FcInit()) {
        regular_ = Match("DejaVu Sans:lang=ru");
        if (regular_.empty()) regular_ = Match("sans-serif:lang=ru");
        bold_ = Match("DejaVu Sans:bold:lang=ru");
        if (bold_.empty()) bold_ = Match("sans-serif:bold:lang=ru");
    }
    // Known places, for systems whose fontconfig knows nothing.
    const char* fallbacks[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "/usr/share/fonts/TTF/DejaVuSans.ttf"};
    // The first existing path wins, and only if fontconfig gave no regular face.
    for (const char* f : fallbacks)
        if (regular_.empty() && std::filesystem::exists(f)) regular_ = f;
    if (regular_.empty()) {
        error = "no font with Cyrillic letters found (install fonts-dejavu-core)";
        return false;
    }
    // A missing bold face is no error: bold text is then drawn with the regular one.
    if (bold_.empty()) bold_ = regular_;
    if (TTF_Font* probe = TTF_OpenFont(regular_.c_str(), 100)) {
        // The ratio is measured at a large size so that rounding to whole pixels matters little: a
        // height of 117 at 100 points gives 1.17.
        heightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
        TTF_CloseFont(probe);
    } else {
        error = "cannot open the font " + regular_ + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* FontLibrary::Get(int pixelHeight, bool bold, int outline) {
    if (pixelHeight < 4) pixelHeight = 4;
    // The outline is a setting of the font handle itself, so each outline width needs a handle of
    // its own. The height is clamped first, so all requests below 4 share one entry.
    const auto key = std::make_tuple(pixelHeight, bold, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    // With a ratio of 1.17, 24 pixels give 20.5 points, rounded to 21.
    const int points = std::max(3, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / heightPerPoint_)));
    TTF_Font* font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), points);
    // A failure is not stored, so the next request tries again; callers must expect nullptr.
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_[key] = font;
    return font;
}

}  // namespace host::sdl

// Fontconfig keeps its configuration cache for the life of the process by design; the leak
// checker of sanitizer builds is told so, so that a clean run reads as clean.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
