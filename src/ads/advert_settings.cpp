/*
 * Works out how the built-in advert networks and the interstitial pacing behave in one run.
 * AdvertOptions::Read checks command-line text and keeps the values that pass;
 * ResolveAdvertSettings then lays them over the settings store, and the store over the caller's
 * defaults, field by field. Bad input is handled by its source: a bad option is refused with an
 * error text, while a stored value that fails its check silently gives way to the default.
 */
#include "ads/advert_settings.h"

#include <charconv>
#include <cmath>

#include "host/settings_store.h"

namespace {

constexpr float maxSeconds = 3600;

std::optional<float> Seconds(std::string_view text, bool zeroAllowed) {
    // The character check comes first because from_chars alone would also accept "-1", "1e3",
    // "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    float v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use: for "1.2.3" it reads 1.2 and ptr
    // falls short of the end, so the text is refused. A lone "." sets ec.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (v > maxSeconds || v < 0 || (!zeroAllowed && v == 0)) return std::nullopt;
    return v;
}

std::optional<int> Count(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large for an int sets ec and leaves v at 0, so the range test alone would let
    // it pass as zero.
    if (ec != std::errc() || ptr != text.data() + text.size() || v > 1000000) return std::nullopt;
    return v;
}

// A stored float that makes sense as seconds, else `fallback`.
float StoredSeconds(const char* key, float fallback, bool zeroAllowed) {
    if (!host::SettingsStore::HasKey(key)) return fallback;
    const float v = host::SettingsStore::GetFloat(key, fallback);
    // NaN makes each of the range comparisons false, so without the isfinite test it would be
    // returned as a valid time.
    if (!std::isfinite(v) || v < 0 || v > maxSeconds || (!zeroAllowed && v == 0)) return fallback;
    return v;
}

host::HouseAdMode StoredMode(const char* key, host::HouseAdMode fallback) {
    if (!host::SettingsStore::HasKey(key)) return fallback;
    return HouseAdModeNamed(host::SettingsStore::GetString(key)).value_or(fallback);
}

}  // namespace

host::HouseAdSettings AdvertSettings::Quiet() {
    // Starting from the players' settings keeps their load delays of 2 and 1.5 seconds, so a
    // network switched to ready by an option or the store already has a delay.
    host::HouseAdSettings s = ForPlayers();
    s.a.mode = host::HouseAdMode::Empty;
    s.b.mode = host::HouseAdMode::Empty;
    return s;
}

host::HouseAdSettings AdvertSettings::ForPlayers() {
    host::HouseAdSettings s;
    s.a = {host::HouseAdMode::Ready, 2.0f};
    s.b = {host::HouseAdMode::Ready, 1.5f};
    return s;
}

std::string_view HouseAdModeName(host::HouseAdMode mode) {
    switch (mode) {
        case host::HouseAdMode::Ready: return "ready";
        case host::HouseAdMode::Empty: return "empty";
        case host::HouseAdMode::Failing: return "failing";
    }
    // Reached only when mode holds a value outside the three enumerators.
    return "empty";
}

std::optional<host::HouseAdMode> HouseAdModeNamed(std::string_view name) {
    if (name == "ready") return host::HouseAdMode::Ready;
    if (name == "empty") return host::HouseAdMode::Empty;
    if (name == "failing") return host::HouseAdMode::Failing;
    return std::nullopt;
}

const std::vector<std::string_view>& AdvertOptions::Names() {
    static const std::vector<std::string_view> names{"--ad-a",     "--ad-b",     "--ad-a-delay",
                                                     "--ad-b-delay", "--ad-video", "--ad-max-try"};
    return names;
}

const char* AdvertOptions::Help() {
    return "  --ad-a MODE, --ad-b MODE      advert network A or B: ready, empty or failing\n"
           "  --ad-a-delay S, --ad-b-delay S  seconds an advert takes to load\n"
           "  --ad-video S                  length of a rewarded video in seconds\n"
           "  --ad-max-try N                won levels without an interstitial before the first one\n";
}

// A refused value leaves its field as it was, and an option given twice keeps the last good value.
bool AdvertOptions::Read(std::string_view name, std::string_view value, std::string& error) {
    const std::string v(value);
    if (name == "--ad-a" || name == "--ad-b") {
        const auto mode = HouseAdModeNamed(value);
        if (!mode) {
            error = std::string(name) + ": '" + v + "' is not one of ready, empty and failing";
            return false;
        }
        (name == "--ad-a" ? a : b) = *mode;
        return true;
    }
    if (name == "--ad-a-delay" || name == "--ad-b-delay") {
        const auto s = Seconds(value, true);
        if (!s) {
            error = std::string(name) + ": '" + v + "' is not a number of seconds from 0 to 3600";
            return false;
        }
        (name == "--ad-a-delay" ? aDelay : bDelay) = *s;
        return true;
    }
    if (name == "--ad-video") {
        const auto s = Seconds(value, false);
        if (!s) {
            error = "--ad-video: '" + v + "' is not a number of seconds above 0 and up to 3600";
            return false;
        }
        videoSeconds = *s;
        return true;
    }
    if (name == "--ad-max-try") {
        const auto n = Count(value);
        if (!n) {
            error = "--ad-max-try: '" + v + "' is not a whole number from 0 to 1000000";
            return false;
        }
        maxTryCount = *n;
        return true;
    }
    error = "unknown advert option '" + std::string(name) + "'";
    return false;
}

AdvertSettings ResolveAdvertSettings(const AdvertOptions& given, const AdvertSettings& defaults) {
    namespace K = AdvertKeys;
    AdvertSettings s = defaults;
    host::HouseAdSettings& n = s.networks;
    // The argument of value_or is evaluated first, so the store is read even when the option is
    // given, but the option still wins. With a default of ready and "failing" stored, --ad-a empty
    // gives empty, and no option gives failing.
    n.a.mode = given.a.value_or(StoredMode(K::networkA, n.a.mode));
    n.b.mode = given.b.value_or(StoredMode(K::networkB, n.b.mode));
    n.a.loadDelay = given.aDelay.value_or(StoredSeconds(K::networkADelay, n.a.loadDelay, true));
    n.b.loadDelay = given.bDelay.value_or(StoredSeconds(K::networkBDelay, n.b.loadDelay, true));
    n.videoSeconds = given.videoSeconds.value_or(StoredSeconds(K::videoSeconds, n.videoSeconds, false));
    // This asks whether the option was given, not whether it is nonzero: --ad-max-try 0 beats a
    // stored 5. Without the option, a stored 5 replaces a default of 3, and a stored -1 leaves the
    // 3.
    if (given.maxTryCount) {
        s.maxTryCount = *given.maxTryCount;
    } else if (host::SettingsStore::HasKey(K::maxTryCount)) {
        const int stored = host::SettingsStore::GetInt(K::maxTryCount, s.maxTryCount);
        if (stored >= 0) s.maxTryCount = stored;
    }
    return s;
}
