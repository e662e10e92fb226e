#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/house_adverts.h"

// How the game's adverts behave in one run: the two built-in networks and the interstitial
// pacing. The headless commands start with both networks empty, so a recorded play ends as it
// always has; the window starts with both ready, network B first.
struct AdvertSettings {
    host::HouseAdSettings networks = Quiet();
    // AdManager.MaxTryCount: interstitial requests skipped before any is shown.
    int maxTryCount = 3;

    // Both networks empty: no advert ever loads.
    static host::HouseAdSettings Quiet();
    // What a player gets: network B has a video ready after a short load, network A loads too.
    static host::HouseAdSettings ForPlayers();
};

// The advert options of a command line, each unset unless given:
//   --ad-a MODE, --ad-b MODE     ready, empty or failing
//   --ad-a-delay S, --ad-b-delay S   seconds a load takes
//   --ad-video S                 length of a rewarded video
//   --ad-max-try N               interstitial requests skipped before any is shown
struct AdvertOptions {
    std::optional<host::HouseAdMode> a, b;
    std::optional<float> aDelay, bDelay, videoSeconds;
    std::optional<int> maxTryCount;

    // The option names that take a value.
    static const std::vector<std::string_view>& Names();
    // One line per option for a command's help.
    static const char* Help();
    // Takes `value` for the option `name` (one of Names()); false with `error` when it is bad.
    bool Read(std::string_view name, std::string_view value, std::string& error);
};

// The settings-store keys that override a command's defaults (an option overrides them in turn).
namespace AdvertKeys {
inline constexpr const char* networkA = "adNetworkA";           // string: ready, empty, failing
inline constexpr const char* networkADelay = "adNetworkADelay"; // float seconds
inline constexpr const char* networkB = "adNetworkB";
inline constexpr const char* networkBDelay = "adNetworkBDelay";
inline constexpr const char* videoSeconds = "adVideoSeconds";   // float seconds
inline constexpr const char* maxTryCount = "adMaxTryCount";     // int
}  // namespace AdvertKeys

// The settings of a run: each option given, else the settings store's key, else `defaults`.
AdvertSettings ResolveAdvertSettings(const AdvertOptions& given, const AdvertSettings& defaults);

// The name of a mode as options and settings spell it, and back.
std::string_view HouseAdModeName(host::HouseAdMode mode);
std::optional<host::HouseAdMode> HouseAdModeNamed(std::string_view name);
