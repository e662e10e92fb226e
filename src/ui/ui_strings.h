#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The interface texts in Russian and English by key, loaded from data/ui/strings.json
// (`{"key": {"en": "...", "ru": "..."}}`). A text may hold "{0}", "{1}": Format fills them.
class UiStrings {
public:
    struct Entry {
        std::string en;
        std::string ru;
    };

    // Replaces the table with the file's; false with a reason when it cannot be read.
    static bool Load(const std::filesystem::path& file, std::string& error);
    static void Clear();
    static bool Has(std::string_view key);
    // The text of `key` in the language of the settings; the key itself when it is unknown.
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, bool eng);
    // Get(key) with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    static std::string Format(std::string_view key, bool eng, const std::vector<std::string>& args);
    static const std::map<std::string, Entry, std::less<>>& All();

private:
    static std::map<std::string, Entry, std::less<>>& Table();
};
