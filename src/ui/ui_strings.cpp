/*
 * Keeps one table of two-language texts for the whole program and answers lookups from it. Load
 * checks a JSON file entry by entry and replaces the table only when all of it is good. Get picks
 * the language, from the settings unless the caller names one, and Format fills numbered marks in
 * what Get returns.
 */
#include "ui/ui_strings.h"

#include "host/data_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "ui/game_settings.h"

std::map<std::string, UiStrings::Entry, std::less<>>& UiStrings::Table() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

const std::map<std::string, UiStrings::Entry, std::less<>>& UiStrings::All() { return Table(); }

void UiStrings::Clear() { Table().clear(); }

bool UiStrings::Load(const std::filesystem::path& file, std::string& error) {
    nlohmann::json root;
    if (!host::LoadJsonFile(file, host::maxDataFileBytes, root, error)) {
        error = "cannot read the interface texts: " + error;
        return false;
    }
    if (!root.is_object()) {
        error = file.string() + ": the interface texts are not one JSON object";
        return false;
    }
    // Filled apart from the live table: one bad entry makes Load return false with the texts
    // loaded earlier still in place.
    std::map<std::string, Entry, std::less<>> table;
    for (const auto& [key, value] : root.items()) {
        if (!value.is_object() || !value.contains("en") || !value.contains("ru") || !value["en"].is_string() ||
            !value["ru"].is_string()) {
            // The key comes from the file, so it is cut to 80 bytes and passed through
            // PrintableText before it goes into the message.
            error = file.string() + ": \"" + host::PrintableText(key.substr(0, 80)) + "\" needs the texts \"en\" and \"ru\"";
            return false;
        }
        table[key] = Entry{value["en"].get<std::string>(), value["ru"].get<std::string>()};
    }
    Table() = std::move(table);
    return true;
}

bool UiStrings::Has(std::string_view key) { return Table().contains(key); }

std::string UiStrings::Get(std::string_view key) { return Get(key, GameSettings::Eng()); }

std::string UiStrings::Get(std::string_view key, bool eng) {
    const auto it = Table().find(key);
    if (it == Table().end()) return std::string(key);
    return eng ? it->second.en : it->second.ru;
}

std::string UiStrings::Format(std::string_view key, const std::vector<std::string>& args) {
    return Format(key, GameSettings::Eng(), args);
}

std::string UiStrings::Format(std::string_view key, bool eng, const std::vector<std::string>& args) {
    std::string text = Get(key, eng);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted argument. An argument that itself holds the mark,
        // such as "{0}" for mark 0, would otherwise be found again without end.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}
