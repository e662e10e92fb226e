#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to stderr unless a sink is installed (tests, the debug overlay).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty one restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lines below `level` are dropped before they reach the sink.
    static void SetMinimumLevel(LogLevel level);

    static const char* LevelName(LogLevel level);
};

}  // namespace host
