#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_event.h"
#include "ads/singleton.h"
#include "host/ad_networks.h"

// Interstitials between won levels and the rewarded video that buys five more moves, through the
// two advert networks: network A first for interstitials, network B first for rewarded videos,
// each the other's fallback. Interstitials are paced: the first MaxTryCount requests show none,
// and neither does the first request after a rewarded video was watched to its end.
class AdManager : public host::Cloneable<AdManager, Singleton<AdManager>> {
public:
    static constexpr std::string_view typeName = "AdManager";

    // Network A's ad units and network B's placement; set in the scene.
    std::string NetworkAInterstitialId;
    std::string NetworkARewardedId;
    std::string NetworkBRewardedId;
    // Made on the first frame, and again when missing.
    std::shared_ptr<host::AdNetworkAInterstitial> networkAInterstitial;
    // Network A's shared rewarded video, taken on the first frame.
    std::shared_ptr<host::AdNetworkAVideo> networkARewarded;

    // AdRewarded: a rewarded video was watched to its end. The others follow network A's video.
    static inline AdEvent AdRewarded;
    static inline AdEvent RewardedAdLoaded;
    static inline AdEvent RewardedAdClosed;
    static inline AdEvent RewardedAdStarted;
    static inline AdEvent RewardedAdOpened;
    static inline AdEvent RewardedAdFailedToLoad;

    // A rewarded video was watched to its end since the last interstitial request past the count.
    bool RewardedAdShowed = false;
    // Interstitial requests to skip before any is shown; set in the scene.
    int MaxTryCount = 0;
    // Interstitial requests skipped so far; never reset.
    int currTryCount = 0;

    // The paced interstitial of a won level.
    void ShowInterstitial();
    bool ShowNetworkAInterstitial();
    bool ShowNetworkBInterstitial();
    // Whether a rewarded video can be shown now; when none can, a network A video starts loading.
    bool IsRewardedReady();
    // Network B's rewarded video, else network A's.
    void ShowRewarded();
    bool ShowNetworkBRewarded();
    bool ShowNetworkARewarded();
    void RequestNetworkARewarded();

    // What the networks report.
    void HandleNetworkBShowResult(host::AdVideoEnd result);
    void NetworkARewarded_OnAdLoaded();
    void NetworkARewarded_OnAdFailedToLoad();
    void NetworkARewarded_OnAdOpening();
    void NetworkARewarded_OnAdStarted();
    void NetworkARewarded_OnAdRewarded();
    void NetworkARewarded_OnAdClosed();
    void NetworkARewarded_OnAdLeavingApplication();

    // A new run of the game: no instance, not quitting, and the six events without handlers.
    static void ResetForNewGame();

    AdManager() = default;
    // A copy has its own fields and hears nothing until its own first frame.
    AdManager(const AdManager& other);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // The ids of the seven handlers on networkARewarded.
    std::vector<int> listening_;
};
