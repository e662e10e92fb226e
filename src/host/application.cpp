/*
 * Answers what the game asks about its surroundings and passes its requests to the desktop. An
 * installed answer (language override, folder source, services) comes first, with the environment,
 * /proc or a bare record as the fallback. OpenURL and Share log a request before calling the
 * service, so the log also holds requests the service could not carry out.
 */
#include "host/application.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace host {

namespace {
// "ru_RU.UTF-8" gives "ru". A value that does not start with a letter gives no code and the next
// variable is tried, but "C" or "POSIX" ends the search with "en" even if a later variable names a
// language.
std::string EnvironmentLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // "ru_RU.UTF-8", "ru:en", "C": the leading letters name the language.
        std::string code;
        // The casts matter: isalpha and tolower are undefined for a negative char.
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        if (code == "c" || code == "posix") return "en";
        if (!code.empty()) return code;
    }
    return "en";
}
}  // namespace

std::string Application::SystemLanguage() {
    if (override_) return *override_;
    // The interface asks every frame; the environment does not change while the game runs.
    static const std::string language = EnvironmentLanguage();
    return language;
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
    // An empty variable counts as unset. If the folder under XDG_DATA_HOME cannot be made, the
    // result is empty and HOME is not tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = std::filesystem::path(xdg) / "chipfall";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::filesystem::path(home) / ".local" / "share" / "chipfall";
    else return {};
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    return ec ? std::filesystem::path() : dir;
}

void Application::SetFolderSources(FolderSource programFolder, FolderSource userDataFolder) {
    programFolder_ = programFolder;
    userDataFolder_ = userDataFolder;
}

namespace {

std::unique_ptr<Application::Services>& InstalledServices() {
    static std::unique_ptr<Application::Services> services;
    return services;
}

std::vector<std::string>& RequestLog() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

void Application::InstallServices(std::unique_ptr<Services> services) { InstalledServices() = std::move(services); }

bool Application::IsOpenableURL(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!scheme || url.size() > 2048) return false;
    // Read as unsigned, bytes above 0x7F pass; as negative chars they would fall under the test
    // for a space.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F || c == '"' || c == '\\' || c == '`') return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) return false;
    // A refused address has returned by now and leaves no entry.
    RequestLog().push_back("open " + std::string(url));
    return InstalledServices() ? InstalledServices()->OpenURL(std::string(url)) : true;
}

bool Application::Share(std::string_view subject, std::string_view body) {
    RequestLog().push_back("share " + std::string(subject) + ": " + std::string(body));
    // The subject goes only into the log. Without services the request counts as done.
    return InstalledServices() ? InstalledServices()->CopyText(std::string(body)) : true;
}

const std::vector<std::string>& Application::Requests() { return RequestLog(); }

void Application::ClearRequests() { RequestLog().clear(); }

void Application::SetSystemLanguage(std::optional<std::string> language) {
    // Count and override change before the listener runs, so a listener that asks for the language
    // gets the new one.
    ++languageRevision_;
    override_ = std::move(language);
    if (languageListener_) languageListener_();
}

}  // namespace host
