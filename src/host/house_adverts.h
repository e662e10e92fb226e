#pragma once

// The built-in advert networks: both networks serve the game's own house adverts. How each one
// behaves is a setting (ready, empty or failing, and how long a load takes), so every branch of
// the game's advert flows can be played. An advert on the screen is a state here; the game's
// interface draws it and calls Close when the player closes it. Load delays, the video's length
// and the interstitial's close delay run on real time.

#include <optional>

namespace host {

class Behaviour;

// What one built-in network does with the adverts asked of it.
enum class HouseAdMode {
    Ready,    // an advert loads after the load delay and plays
    Empty,    // nothing ever loads: network A reports a failed load after the delay, B is never ready
    Failing,  // adverts load but fail when shown
};

struct HouseNetworkSettings {
    HouseAdMode mode = HouseAdMode::Ready;
    // Seconds a load takes; network B's placements are ready this long after the install and
    // after each advert shown.
    float loadDelay = 1.5f;
};

struct HouseAdSettings {
    HouseNetworkSettings a;
    HouseNetworkSettings b;
    // Length of a rewarded video.
    float videoSeconds = 10;
    // An interstitial can be closed once it has been up this long.
    float closableAfter = 3;
};

enum class HouseAdKind { Interstitial, RewardedVideo };

// The advert on the screen.
struct HouseAdOnScreen {
    char network = 'A';
    HouseAdKind kind = HouseAdKind::Interstitial;
    // Seconds from its start to the video's end, or to the moment an interstitial may be closed.
    float length = 0;
    // Real time at which it came up.
    float shownAt = 0;
};

class HouseAdverts {
public:
    // Installs both built-in networks with `settings` as the game's networks A and B.
    static void Install(const HouseAdSettings& settings);
    // Whether the built-in networks are the installed ones.
    static bool Installed();
    // Their settings (the defaults when not installed).
    static HouseAdSettings Settings();

    // The advert on the screen, if any.
    static std::optional<HouseAdOnScreen> OnScreen();
    // Wakes `sleeper` (Behaviour::WakeFrames) when the next advert comes on the screen: for a
    // behaviour that shows adverts and sleeps while none is up. One watch lasts until that wake.
    static void WakeOnShow(Behaviour* sleeper);
    // Seconds until the advert on the screen reaches its length (0 once it has).
    static float SecondsLeft();
    // Whether the video on the screen has been watched to its end.
    static bool Watched();
    // Whether the player may close the advert now: a video at any time (before its end it earns
    // nothing), an interstitial once it has been up for `closableAfter` seconds.
    static bool CanClose();
    // The player closes the advert on the screen; nothing when it may not be closed yet.
    static void Close();

    // Loads of network A's rewarded video asked for since the install.
    static int VideoLoadsAsked();
};

}  // namespace host
