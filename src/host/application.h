#pragma once

#include <optional>
#include <string>

namespace host {

// Services of the application around the game: the device's language and a request to quit.
class Application {
public:
    // The system language as a lower-case ISO 639 code ("en", "ru"); from the locale of the
    // environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first set one), "en" when none says.
    static std::string SystemLanguage();
    // Stands in for the device's language (tests); none: back to the environment's.
    static void SetSystemLanguage(std::optional<std::string> language);

    // Asks the program to close; the window loop ends after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline std::optional<std::string> override_;
    static inline bool quitRequested_ = false;
};

}  // namespace host
