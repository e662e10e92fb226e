#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Services of the application around the game: the device's language, the program's own
// folders, a request to quit, the application's names, opening a web address and sharing a text.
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

    // What the desktop does for the game: the window back end installs its own; without one
    // (headless, tests) requests are only recorded.
    class Services {
    public:
        virtual ~Services() = default;
        // Opens `url` with the desktop's browser (never through a shell); false when it cannot.
        virtual bool OpenURL(const std::string& url) = 0;
        // Puts `text` on the clipboard; false when it cannot.
        virtual bool CopyText(const std::string& text) = 0;
    };
    static void InstallServices(std::unique_ptr<Services> services);

    // The application's package id and product name (build settings).
    static std::string PackageId() { return "com.chipfall.game"; }
    static std::string ProductName() { return "Chipfall"; }

    // Asks the desktop to open `url`. Only web and store addresses are passed on (http, https,
    // market); anything else, or an address with spaces or control characters, is refused.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);
    // Shares a text: on the desktop the body goes to the clipboard. False when it could not.
    static bool Share(std::string_view subject, std::string_view body);
    // What was asked of the services, in order (headless runs and tests read it).
    static const std::vector<std::string>& Requests();
    static void ClearRequests();

    // The system language as a lower-case ISO 639 code ("en", "ru"); from the locale of the
    // environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first set one), "en" when none says.
    static std::string SystemLanguage();
    // Stands in for the device's language (tests); none: back to the environment's.
    static void SetSystemLanguage(std::optional<std::string> language);
    // Raised by every SetSystemLanguage: the language read at the same count still holds.
    static std::uint64_t SystemLanguageRevision() { return languageRevision_; }
    // Called after every SetSystemLanguage (one listener; nullptr for none).
    static void SetSystemLanguageListener(void (*listener)()) { languageListener_ = listener; }

    // Asks the program to close; the window loop ends after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline std::optional<std::string> override_;
    static inline std::uint64_t languageRevision_ = 0;
    static inline void (*languageListener_)() = nullptr;
    static inline FolderSource programFolder_ = nullptr;
    static inline FolderSource userDataFolder_ = nullptr;
    static inline bool quitRequested_ = false;
};

}  // namespace host
