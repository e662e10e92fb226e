#include "host/application.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace host {

std::string Application::SystemLanguage() {
    if (override_) return *override_;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // "ru_RU.UTF-8", "ru:en", "C": the leading letters name the language.
        std::string code;
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        if (code == "c" || code == "posix") return "en";
        if (!code.empty()) return code;
    }
    return "en";
}

std::filesystem::path Application::ProgramFolder() {
    if (programFolder_) return programFolder_();
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path Application::UserDataFolder() {
    if (userDataFolder_) return userDataFolder_();
    std::filesystem::path dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = std::filesystem::path(xdg) / "chipfall";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::filesystem::path(home) / ".local" / "share" / "chipfall";
    else return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::filesystem::path() : dir;
}

void Application::SetFolderSources(FolderSource programFolder, FolderSource userDataFolder) {
    programFolder_ = programFolder;
    userDataFolder_ = userDataFolder;
}

void Application::SetSystemLanguage(std::optional<std::string> language) { override_ = std::move(language); }

}  // namespace host
