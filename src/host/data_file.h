#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Reading the files the game is given (levels, settings, scripts, clips, texts) without trusting
// them: only regular files are read, each up to a size fixed by its kind, and JSON is parsed
// with a bound on its nesting. A file that breaks a bound is refused with one reason, before
// anything of it is parsed.

namespace host {

// Size caps by kind of file, in bytes.
inline constexpr std::size_t maxLevelFileBytes = 256 * 1024;
inline constexpr std::size_t maxSettingsFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t maxScriptFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t maxReplayFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t maxDataFileBytes = 1024 * 1024;  // clips, sorting layers, texts

// The deepest nesting of arrays and objects a data file may use.
inline constexpr int maxJsonDepth = 32;

// Reads the whole of `path` into `text`. Refuses, with `error` set to the reason (without the
// file's name): a file that is missing or unreadable, one that is not a regular file (a folder,
// a pipe, a device), and one larger than `maxBytes`. Never blocks on a pipe.
bool ReadDataFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& error);

// Where JSON text went wrong: 1-based line and column (0 when unknown) and why.
struct JsonProblem {
    int line = 0;
    int column = 0;
    std::string message;
};

// The byte offset of the bracket that opens a nesting level deeper than `maxDepth`, or npos.
std::size_t JsonTooDeepAt(std::string_view text, int maxDepth = maxJsonDepth);

// Parses JSON text into `out`. Refuses nesting deeper than `maxDepth`, syntax errors and numbers
// out of range; every refusal fills `problem`, nothing throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonProblem& problem, int maxDepth = maxJsonDepth);

// Reads and parses a JSON data file; `error` is "FILE: why" or "FILE: line L, column C: why".
bool LoadJsonFile(const std::filesystem::path& path, std::size_t maxBytes, nlohmann::json& out, std::string& error);

// The text with control characters written as escapes (\n, \t, \r, \xNN), safe to print on
// one line of a terminal.
std::string PrintableText(std::string_view text);

}  // namespace host
