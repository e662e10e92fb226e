/*
 * Holds the named values, the kept log messages and the visibility settings in one static state
 * that the methods reach through P(). Values arrive through Log or through a Feed; both end in
 * Entry, and both are dropped while the panel is locked or the scene is unseen. Two counters tell
 * feeds that what they remember is stale: `generation` guards their pointers into the map,
 * `valuesStamp_` the shortcut for unchanged values. Code that forgets values must therefore clear
 * `feedsOn` and raise both.
 */
#include "debug/debug_panel.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <set>

#include "host/object.h"

namespace {
struct PanelState {
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> values;
    std::vector<DebugPanel::Message> messages;
    std::set<std::string, std::less<>> ignored;
    std::set<std::string, std::less<>> exceptions;
    bool allHidden = false;
    bool locked = false;
    // Raised whenever values are forgotten: a Feed's pointer into `values` is good within one.
    std::uint64_t generation = 1;
    std::optional<host::Log::Sink> previousSink;  // set while the panel captures the log
    // How many feeds write each text (within one generation): a feed's write matters to the
    // others only where they share it.
    std::map<const std::string*, int> feedsOn;
};

PanelState& P() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static PanelState state;
    return state;
}

std::string Number(double v) {
    char buffer[32];
    // Six significant digits: 0.25 gives "0.25", 1234567 gives "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The text of category/name, made empty when new. Map nodes stay put until values are forgotten.
std::string& Entry(std::string_view category, std::string_view name) {
    // The maps compare with std::less<>, so a lookup by view builds no string; strings are made
    // just for new entries.
    auto& values = P().values;
    auto cat = values.find(category);
    if (cat == values.end()) cat = values.emplace(std::string(category), std::map<std::string, std::string, std::less<>>{}).first;
    auto it = cat->second.find(name);
    if (it == cat->second.end()) it = cat->second.emplace(std::string(name), std::string()).first;
    return it->second;
}
}  // namespace

void DebugPanel::Log(std::string_view category, std::string_view name, std::string_view value) {
    // Tested before Entry, which would otherwise add an empty value to a locked panel.
    if (P().locked || host::Scene::unseen()) return;
    Entry(category, name).assign(value);
    // Raised even for an unchanged text, so the feeds check their texts again.
    ++valuesStamp_;
}

void DebugPanel::Feed::Write(std::string_view text) {
    // Only the panel on the screen reads the values: where nothing draws, none is written.
    if (P().locked || host::Scene::unseen()) return;
    // True on the first write and after values were forgotten. Since `generation_` is then brought
    // up to date, a feed is counted once per generation in `feedsOn`.
    if (!text_ || generation_ != P().generation) {
        text_ = &Entry(category_, name_);
        generation_ = P().generation;
        ++P().feedsOn[text_];
    }
    if (*text_ != text) {
        text_->assign(text);
        // Suppose feeds A and B share a text, A wrote 5 and B now writes 7: the raised stamp makes
        // A write its 5 again. A text with a single feed concerns no other, so the stamp stays and
        // their shortcuts hold.
        if (P().feedsOn[text_] > 1) ++valuesStamp_;
    }
    // Taken after the raise above, so a feed's own write does not make it stale.
    seen_ = valuesStamp_;
}

void DebugPanel::Feed::Write(long long value) {
    if (host::Scene::unseen()) return;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // Forgotten first and set again only after a real write, so a locked panel never leaves Shows
    // claiming a value that was not written.
    shown_ = Shown::None;
    Write(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    if (P().locked) return;
    shown_ = Shown::Number;
    value_ = value;
}

void DebugPanel::Feed::Write(bool value) {
    if (host::Scene::unseen()) return;
    shown_ = Shown::None;
    Write(std::string_view(value ? "true" : "false"));
    if (P().locked) return;
    shown_ = Shown::Flag;
    value_ = value ? 1 : 0;
}

// Without this overload a string literal would pick the bool one, as pointer to bool is a standard
// conversion. Null becomes an empty text.
void DebugPanel::Log(std::string_view c, std::string_view n, const char* v) { Log(c, n, std::string_view(v ? v : "")); }
void DebugPanel::Log(std::string_view c, std::string_view n, const std::string& v) { Log(c, n, std::string_view(v)); }
void DebugPanel::Log(std::string_view c, std::string_view n, bool v) { Log(c, n, std::string_view(v ? "true" : "false")); }
void DebugPanel::Log(std::string_view c, std::string_view n, int v) { Log(c, n, std::to_string(v)); }
void DebugPanel::Log(std::string_view c, std::string_view n, long v) { Log(c, n, std::to_string(v)); }
void DebugPanel::Log(std::string_view c, std::string_view n, long long v) { Log(c, n, std::to_string(v)); }
void DebugPanel::Log(std::string_view c, std::string_view n, float v) { Log(c, n, Number(v)); }
void DebugPanel::Log(std::string_view c, std::string_view n, double v) { Log(c, n, Number(v)); }

std::string DebugPanel::Get(std::string_view category, std::string_view name) {
    auto cat = P().values.find(category);
    if (cat == P().values.end()) return "";
    auto it = cat->second.find(name);
    return it == cat->second.end() ? "" : it->second;
}

const std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>& DebugPanel::Values() {
    return P().values;
}

void DebugPanel::Keep(host::LogLevel level, std::string_view text) {
    if (level == host::LogLevel::Info || P().ignored.count(text)) return;
    // A repeat keeps its message's place, so it does not move up among the newest. The same text
    // as a warning and as an error makes two messages.
    for (Message& m : P().messages) {
        if (m.level == level && m.text == text) {
            ++m.count;
            return;
        }
    }
    P().messages.push_back(Message{level, std::string(text), 1});
}

void DebugPanel::CaptureLog() {
    // A second capture would take the panel's own sink as the previous one and count each message
    // twice.
    if (P().previousSink) return;
    host::Log::Sink previous = host::Log::SetSink(nullptr);
    P().previousSink = previous;
    host::Log::SetSink([previous](host::LogLevel level, std::string_view text) {
        Keep(level, text);
        // With no previous sink the message goes to stderr, so capturing does not silence the log.
        if (previous) {
            previous(level, text);
        } else {
            std::fprintf(stderr, "chipfall: %s: %.*s\n", host::Log::LevelName(level), static_cast<int>(text.size()),
                         text.data());
        }
    });
}

void DebugPanel::ReleaseLog() {
    if (!P().previousSink) return;
    host::Log::SetSink(*P().previousSink);
    P().previousSink.reset();
}

const std::vector<DebugPanel::Message>& DebugPanel::Messages() { return P().messages; }

void DebugPanel::Clear() {
    P().values.clear();
    P().feedsOn.clear();
    // Feeds still hold pointers to the strings just destroyed; the new generation makes them look
    // their entry up again before writing. Ignored texts, visibility and the lock outlive Clear.
    P().generation += 1;
    ++valuesStamp_;
    P().messages.clear();
}

void DebugPanel::Ignore(std::string_view text) {
    P().ignored.emplace(text);
    std::erase_if(P().messages, [&](const Message& m) { return m.text == text; });
}

void DebugPanel::ShowCategory(std::string_view category, bool visible) {
    // A category differs from the panel-wide setting exactly when it is listed.
    auto& listed = P().exceptions;
    // With all shown, hiding a category gives false == false and lists it; showing it again
    // removes it. With all hidden, showing one gives true == true and lists it.
    if (visible == P().allHidden) listed.emplace(category);
    else if (auto it = listed.find(category); it != listed.end()) listed.erase(it);
}

bool DebugPanel::IsCategoryVisible(std::string_view category) {
    return P().allHidden == (P().exceptions.count(category) > 0);
}

void DebugPanel::ShowAll() {
    P().allHidden = false;
    // Being listed means the opposite of `allHidden`, so old entries would change their meaning if
    // they stayed.
    P().exceptions.clear();
}

void DebugPanel::HideAll() {
    P().allHidden = true;
    P().exceptions.clear();
}

void DebugPanel::SetLocked(bool locked) {
    P().locked = locked;
    // Makes the feeds go through Write again, so the first publish after unlocking brings the text
    // up to date.
    ++valuesStamp_;
}
bool DebugPanel::Locked() { return P().locked; }

void DebugPanel::Reset() {
    ReleaseLog();
    P().values.clear();
    P().feedsOn.clear();
    // Raised, not put back to 1: a feed that outlives the reset could otherwise match an old
    // generation and use a dead pointer.
    P().generation += 1;
    ++valuesStamp_;
    P().messages.clear();
    P().ignored.clear();
    P().exceptions.clear();
    P().allHidden = false;
    P().locked = false;
}
