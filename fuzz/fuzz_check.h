#pragma once

// What the fuzzers share: a check that stops the run with a message when a property fails,
// and a scratch folder of the fuzzing process's own in memory-backed storage.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run (libFuzzer keeps the input that did it) when `ok` is false.
inline void Check(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// A line printed for a player: one line, no control characters.
inline void CheckPrintable(std::string_view line) {
    for (const char c : line) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, line);
}

// A folder of this process alone, made once, in /dev/shm when there is one.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("chipfall-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d, ec);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Empties the scratch folder.
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
