#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Services of the application around the game: the device's language, the program's own
// folders and a request to quit.
class Application {
public:
    // Where a folder comes from: the platform back end installs one at start-up.
    using FolderSource = std::filesystem::path (*)();

    // The folder the running program's file is in, to find what is installed beside it. The
    // back end's answer when one is installed, else the folder of /proc/self/exe; empty when
    // neither can tell.
    static std::filesystem::path ProgramFolder();
    // The folder a player's settings and progress live in, made if missing. The back end's
    // answer when one is installed, else $XDG_DATA_HOME/chipfall, else
    // $HOME/.local/share/chipfall; empty when none of these can be had.
    static std::filesystem::path UserDataFolder();
    // Installs the back end's answers (none: the fallbacks above).
    static void SetFolderSources(FolderSource programFolder, FolderSource userDataFolder);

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
    static inline FolderSource programFolder_ = nullptr;
    static inline FolderSource userDataFolder_ = nullptr;
    static inline bool quitRequested_ = false;
};

}  // namespace host
