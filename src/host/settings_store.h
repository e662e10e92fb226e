#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace host {

// The player's persistent settings: int, float and string values by key.
// Backed by a JSON file in the data folder, or kept in memory (tests, tools).
class SettingsStore {
public:
    enum class OpenResult { Loaded, Created, CorruptKeptAside, Unreadable };

    // Uses `path` as the backing file and loads it. A missing file starts empty; a corrupt
    // one is moved aside (its name gets ".corrupt", then a number if that exists), the
    // problem is logged once, and the game starts with defaults.
    static OpenResult OpenFile(const std::string& path);
    // No file: values live in memory only, and Save does nothing.
    static void UseMemory();
    static const std::string& Path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value to the file atomically: a temporary file in the same folder,
    // flushed to disk, then renamed over the old one. Returns false (and logs) on failure;
    // the old file is then untouched.
    static bool Save();

    using Value = std::variant<int, float, std::string>;
    static const std::map<std::string, Value, std::less<>>& All();

private:
    static std::map<std::string, Value, std::less<>>& Values();
};

}  // namespace host
