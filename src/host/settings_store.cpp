#include "host/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/log.h"

namespace host {

namespace {
constexpr int kFormatVersion = 1;

std::string& FilePath() {
    static std::string path;
    return path;
}

bool FsyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string AsideName(const std::string& path) {
    std::string candidate = path + ".corrupt";
    for (int n = 1; std::filesystem::exists(candidate); ++n) candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}
}  // namespace

std::map<std::string, SettingsStore::Value, std::less<>>& SettingsStore::Values() {
    static std::map<std::string, Value, std::less<>> values;
    return values;
}

const std::map<std::string, SettingsStore::Value, std::less<>>& SettingsStore::All() { return Values(); }

const std::string& SettingsStore::Path() { return FilePath(); }

void SettingsStore::UseMemory() {
    FilePath().clear();
    Values().clear();
}

SettingsStore::OpenResult SettingsStore::OpenFile(const std::string& path) {
    FilePath() = path;
    Values().clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return OpenResult::Created;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("cannot read the settings file " + path + ": " + std::strerror(errno) +
                     "; playing with defaults, and the file is left as it is");
        FilePath().clear();  // never overwrite what we could not read
        return OpenResult::Unreadable;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string problem;
    try {
        const auto doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
            problem = "it has no \"values\" object";
        } else {
            for (const auto& [key, v] : doc["values"].items()) {
                if (v.is_number_integer()) Values()[key] = v.get<int>();
                else if (v.is_number_float()) Values()[key] = v.get<float>();
                else if (v.is_string()) Values()[key] = v.get<std::string>();
                else if (v.is_object() && v.contains("float") && v["float"].is_number())
                    Values()[key] = v["float"].get<float>();
                else {
                    problem = "the value of \"" + key + "\" is neither a number nor a string";
                    break;
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return OpenResult::Loaded;
    Values().clear();
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("the settings file " + path + " is corrupt (" + problem + ") and could not be moved aside: " +
                   ec.message() + "; playing with defaults, and the file is left as it is");
        FilePath().clear();
        return OpenResult::Unreadable;
    }
    Log::Warning("the settings file " + path + " is corrupt (" + problem + "); it was kept as " + aside +
                 " and the game starts with default settings");
    return OpenResult::CorruptKeptAside;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Values()[std::string(key)] = value; }
void SettingsStore::SetFloat(std::string_view key, float value) { Values()[std::string(key)] = value; }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
}
bool SettingsStore::HasKey(std::string_view key) { return Values().find(key) != Values().end(); }
void SettingsStore::DeleteKey(std::string_view key) {
    auto it = Values().find(key);
    if (it != Values().end()) Values().erase(it);
}
void SettingsStore::DeleteAll() { Values().clear(); }

bool SettingsStore::Save() {
    const std::string& path = FilePath();
    if (path.empty()) return true;
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, v] : Values()) {
        if (auto* i = std::get_if<int>(&v)) values[key] = *i;
        // Floats are tagged so that 2.0 reads back as a float, not an int.
        else if (auto* f = std::get_if<float>(&v)) values[key] = nlohmann::json{{"float", *f}};
        else values[key] = std::get<std::string>(v);
    }
    const nlohmann::json doc = {{"version", kFormatVersion}, {"values", values}};
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        Log::Error("cannot write the settings file " + temp + ": " + std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot save the settings file " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    FsyncPath(dir, O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace host
