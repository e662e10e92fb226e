/*
 * Drops messages below a minimum level and passes the rest to the installed sink, or to stderr
 * when there is none.
 */
#include "host/log.h"

#include <cstdio>
#include <utility>

namespace host {

namespace {
// Built on the first call, so code that logs while other statics are being set up still finds it.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Relies on the enum's order: with the minimum at Warning (1), Info (0) is dropped.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in a zero, so the precision bounds the read.
    std::fprintf(stderr, "chipfall: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }
void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

}  // namespace host
