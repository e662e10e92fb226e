#pragma once

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/object.h"

namespace host {

namespace watched_detail {
// Numbers every value and every change of one, so that no two share a revision.
inline std::uint64_t revisions = 0;
}  // namespace watched_detail

// A value that wakes the behaviours watching it when it changes, and when it goes away, so
// that a display showing it can sleep (Behaviour::SleepFrames) until then. It reads like the
// value; writing the value it already holds (to the bit, for numbers) wakes nobody. A watch
// lasts until the next wake: a sleeper watches again each time it goes to sleep. A copy has
// the value and no watchers. Each value and each change of it has a revision of its own, so
// that whoever wrote or read it can tell it is still the same.
template <class T>
class Watched {
public:
    Watched() = default;
    Watched(T value) : value_(std::move(value)) {}  // NOLINT: implicit, like the value
    Watched(const char* value) requires std::is_same_v<T, std::string> : value_(value) {}  // NOLINT
    Watched(const Watched& other) : value_(other.value_) {}

    // Differs after every change, and between any two values.
    std::uint64_t revision() const { return revision_; }
    Watched& operator=(const Watched& other) {
        Set(other.value_);
        return *this;
    }
    Watched& operator=(T value) {
        Set(std::move(value));
        return *this;
    }
    Watched& operator=(const char* value) requires std::is_same_v<T, std::string> {
        if (value_ != value) {
            value_ = value;
            revision_ = ++watched_detail::revisions;
            Changed();
        }
        return *this;
    }
    // Numbers: the value moved by `by`, as `value = value + by` would.
    Watched& operator+=(const T& by) requires std::is_arithmetic_v<T> {
        Set(static_cast<T>(value_ + by));
        return *this;
    }
    Watched& operator-=(const T& by) requires std::is_arithmetic_v<T> {
        Set(static_cast<T>(value_ - by));
        return *this;
    }
    ~Watched() { Changed(); }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads like the value

    // Wakes `sleeper` at the value's next change (or when it goes away).
    void Watch(Behaviour* sleeper) const {
        for (const Ref<Behaviour>& w : watchers_)
            if (w.Get() == sleeper) return;
        watchers_.emplace_back(sleeper);
    }

    // The text's own reading, for strings.
    bool empty() const requires std::is_same_v<T, std::string> { return value_.empty(); }
    std::size_t size() const requires std::is_same_v<T, std::string> { return value_.size(); }
    const char* c_str() const requires std::is_same_v<T, std::string> { return value_.c_str(); }
    const char* data() const requires std::is_same_v<T, std::string> { return value_.data(); }
    std::string substr(std::size_t at, std::size_t n = std::string::npos) const
        requires std::is_same_v<T, std::string> {
        return value_.substr(at, n);
    }
    std::size_t find(std::string_view s, std::size_t at = 0) const requires std::is_same_v<T, std::string> {
        return value_.find(s, at);
    }
    operator std::string_view() const requires std::is_same_v<T, std::string> { return value_; }  // NOLINT

    friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }
    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const Watched& a, const char* b) requires std::is_same_v<T, std::string> {
        return a.value_ == b;
    }
    friend bool operator==(const Watched& a, std::string_view b) requires std::is_same_v<T, std::string> {
        return std::string_view(a.value_) == b;
    }
    friend std::string operator+(const Watched& a, const std::string& b) requires std::is_same_v<T, std::string> {
        return a.value_ + b;
    }
    friend std::string operator+(const std::string& a, const Watched& b) requires std::is_same_v<T, std::string> {
        return a + b.value_;
    }
    friend std::string operator+(const Watched& a, const char* b) requires std::is_same_v<T, std::string> {
        return a.value_ + b;
    }
    friend std::string operator+(const char* a, const Watched& b) requires std::is_same_v<T, std::string> {
        return a + b.value_;
    }
    friend std::ostream& operator<<(std::ostream& out, const Watched& w) { return out << w.value_; }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        else if constexpr (std::is_same_v<T, double>) return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        else return a == b;
    }
    void Set(T value) {
        if (Same(value_, value)) return;
        value_ = std::move(value);
        revision_ = ++watched_detail::revisions;
        Changed();
    }
    void Changed() const {
        if (watchers_.empty()) return;
        // Waking only flips the sleepers' flags: none of them can watch again meanwhile.
        for (const Ref<Behaviour>& w : watchers_)
            if (Behaviour* b = w.Get()) b->WakeFrames();
        watchers_.clear();
    }

    T value_{};
    std::uint64_t revision_ = ++watched_detail::revisions;
    mutable std::vector<Ref<Behaviour>> watchers_;
};

}  // namespace host
