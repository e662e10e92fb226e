#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/log.h"

// The debug overlay's model: named values published by category (the session publishes its
// counters every frame) and the warnings and errors of the log. The overlay draws it; its
// controls map to the operations below. Everything is static: there is one panel per game.
class DebugPanel {
public:
    struct Message {
        host::LogLevel level = host::LogLevel::Warning;
        std::string text;
        int count = 1;  // repeats of the same text are counted, not stored again
    };

    // Publishes `value` under `name` in `category` (ignored while the panel is locked).
    static void Log(std::string_view category, std::string_view name, std::string_view value);
    static void Log(std::string_view category, std::string_view name, const char* value);
    static void Log(std::string_view category, std::string_view name, const std::string& value);
    static void Log(std::string_view category, std::string_view name, bool value);
    static void Log(std::string_view category, std::string_view name, int value);
    static void Log(std::string_view category, std::string_view name, long value);
    static void Log(std::string_view category, std::string_view name, long long value);
    static void Log(std::string_view category, std::string_view name, float value);
    static void Log(std::string_view category, std::string_view name, double value);

    // One value published over and over from one place (the session's counters, every frame).
    // It keeps where its text lives and rewrites the text only when it reads differently, so a
    // value that stays the same costs a number written into a small buffer and one comparison.
    // What the panel shows is exactly what Log would have left there.
    class Feed {
    public:
        Feed(std::string_view category, std::string_view name) : category_(category), name_(name) {}
        void Publish(int value) { Publish(static_cast<long long>(value)); }
        void Publish(long long value) {
            if (Shows(value)) return;
            Write(value);
        }
        // Whether publishing `value` now would leave all as it is.
        bool Shows(long long value) const { return shown_ == Shown::Number && value == value_ && seen_ == valuesStamp_; }
        void Publish(bool value) {
            if (shown_ == Shown::Flag && value == (value_ != 0) && seen_ == valuesStamp_) return;
            Write(value);
        }

    private:
        void Write(long long value);
        void Write(bool value);
        void Write(std::string_view text);
        std::string category_;
        std::string name_;
        std::string* text_ = nullptr;  // the panel's text for category/name, valid in `generation_`
        std::uint64_t generation_ = 0;
        // The value whose text the panel showed for this feed when the panel's values last
        // changed (`seen_`): publishing it again while nothing changed leaves all as it is.
        enum class Shown : std::uint8_t { None, Number, Flag };
        Shown shown_ = Shown::None;
        long long value_ = 0;
        std::uint64_t seen_ = 0;
    };

    // Numbers published together every frame from one place (the session's counters): while
    // none of them and nothing in the panel changed since they were last published, all of
    // them are left as they are after one look at each and one at the panel.
    template <std::size_t N>
    class FeedGroup {
    public:
        explicit FeedGroup(std::array<Feed, N> feeds) : feeds_(std::move(feeds)) {}
        void Publish(const std::array<long long, N>& values) {
            if (settled_ && seen_ == valuesStamp_ && values == values_) return;
            settled_ = true;
            for (std::size_t i = 0; i < N; ++i) feeds_[i].Publish(values[i]);
            // Settled only when each feed would now leave its value as it is.
            for (std::size_t i = 0; i < N; ++i) settled_ = settled_ && feeds_[i].Shows(values[i]);
            values_ = values;
            seen_ = valuesStamp_;
        }

    private:
        std::array<Feed, N> feeds_;
        bool settled_ = false;
        std::array<long long, N> values_{};
        std::uint64_t seen_ = 0;
    };

    // The value last published under category/name, or "" when none.
    static std::string Get(std::string_view category, std::string_view name);
    // Every category with its values, by name.
    static const std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>& Values();

    // Starts keeping the log's warnings and errors (they still reach the previous sink).
    static void CaptureLog();
    // Gives the log back its previous sink.
    static void ReleaseLog();
    static const std::vector<Message>& Messages();

    // Overlay controls.
    static void Clear();                          // forget every value and message
    static void Ignore(std::string_view text);    // never keep this message text again
    static void ShowCategory(std::string_view category, bool visible);
    static bool IsCategoryVisible(std::string_view category);
    static void ShowAll();
    static void HideAll();
    static void SetLocked(bool locked);           // a locked panel keeps its values as they are
    static bool Locked();

    // Back to a fresh panel (tests, a new scene); releases the log.
    static void Reset();

private:
    // Raised by every change of the values and of the lock, but for a feed's write of a text
    // no other feed writes.
    static inline std::uint64_t valuesStamp_ = 1;
    static void Keep(host::LogLevel level, std::string_view text);
};
