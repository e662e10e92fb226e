#include "host/application.h"

#include <cctype>
#include <cstdlib>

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

void Application::SetSystemLanguage(std::optional<std::string> language) { override_ = std::move(language); }

}  // namespace host
