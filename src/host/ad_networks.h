#pragma once

// The two advert networks as the game reaches them. Network A loads full-screen adverts per ad
// unit and has one shared rewarded video; network B keeps its placements ready by itself and is
// only asked whether one is ready and to show it. Every notification and result callback is
// delivered on the main thread at the start of a frame (through MainThread), never inside the
// call that caused it. With nothing installed both networks are null: nothing is ever ready or
// loaded and nothing is ever shown.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How a video shown by network B ended.
enum class AdVideoEnd { Failed, Skipped, Finished };

// The notifications of network A's rewarded video.
enum class AdVideoNote { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };

// One full-screen advert of network A for one ad unit.
class AdNetworkAInterstitial {
public:
    virtual ~AdNetworkAInterstitial() = default;
    // Starts loading an advert with a default request (no targeting, no extras).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded advert; nothing when none is loaded.
    virtual void Show() = 0;
};

// Network A's rewarded video, shared by the whole game.
class AdNetworkAVideo {
public:
    using Listener = std::function<void()>;
    virtual ~AdNetworkAVideo() = default;
    // Starts loading a video for `adUnitId` with a default request.
    virtual void Load(std::string_view adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; nothing when none is loaded.
    virtual void Show() = 0;

    // Calls `listener` on every notification `note` until Unlisten(returned id).
    int Listen(AdVideoNote note, Listener listener);
    void Unlisten(int id);

protected:
    // Delivers `note` to its listeners at the start of the next frame.
    void Notify(AdVideoNote note);

private:
    struct Entry {
        int id;
        AdVideoNote note;
        Listener listener;
    };
    std::shared_ptr<std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
    int nextId_ = 1;
};

// Network A: interstitials per ad unit and the shared rewarded video.
class AdNetworkA {
public:
    virtual ~AdNetworkA() = default;
    // A new interstitial for `adUnitId`; nothing is loaded yet.
    virtual std::shared_ptr<AdNetworkAInterstitial> MakeInterstitial(std::string adUnitId) = 0;
    virtual std::shared_ptr<AdNetworkAVideo> SharedVideo() = 0;
};

// Network B: placements that load by themselves.
class AdNetworkB {
public:
    using OnEnd = std::function<void(AdVideoEnd)>;
    virtual ~AdNetworkB() = default;
    // Whether the default placement, or the placement `placement`, has an advert ready.
    virtual bool IsReady() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // Whether an advert of this network is on the screen.
    virtual bool IsShowing() const = 0;
    // Shows the default placement.
    virtual void Show() = 0;
    // Shows `placement`; `onEnd` hears how it ended (on the main thread, later).
    virtual void Show(std::string_view placement, OnEnd onEnd) = 0;
};

// The installed networks.
class AdNetworks {
public:
    static AdNetworkA& A();
    static AdNetworkB& B();
    // Installs both networks; a nullptr installs the null network in its place.
    static void Install(std::unique_ptr<AdNetworkA> a, std::unique_ptr<AdNetworkB> b);
};

}  // namespace host
