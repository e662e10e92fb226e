/*
 * Chooses a network for each interstitial or rewarded video request and turns what the networks
 * report into static events. The first frame takes network A's objects and subscribes to its
 * video, and destruction removes those subscriptions. Network B is looked up at each call and
 * reports a rewarded video's end through a callback. A finished video from either network sets
 * RewardedAdShowed, which a later interstitial request reads and clears.
 */
#include "ads/ad_manager.h"

#include <utility>

#include "host/log.h"

// The network objects and listening_ start empty in the copy. With copied ids, destroying the copy
// would remove the original's handlers from the video they share.
AdManager::AdManager(const AdManager& other)
    : host::Cloneable<AdManager, Singleton<AdManager>>(other),
      NetworkAInterstitialId(other.NetworkAInterstitialId),
      NetworkARewardedId(other.NetworkARewardedId),
      NetworkBRewardedId(other.NetworkBRewardedId),
      RewardedAdShowed(other.RewardedAdShowed),
      MaxTryCount(other.MaxTryCount),
      currTryCount(other.currTryCount) {}

void AdManager::ResetForNewGame() {
    Reopen();
    // The events are static, so their handlers outlive any one manager and would still be called
    // in the next run unless cleared here.
    for (AdEvent* e : {&AdRewarded, &RewardedAdLoaded, &RewardedAdClosed, &RewardedAdStarted, &RewardedAdOpened,
                       &RewardedAdFailedToLoad})
        e->Clear();
}

void AdManager::OnFirstFrame() {
    networkAInterstitial = host::AdNetworks::A().MakeInterstitial(NetworkAInterstitialId);
    networkARewarded = host::AdNetworks::A().SharedVideo();
    // The handlers hear the video through a weak reference: a notification that arrives after
    // this manager is gone reaches nobody.
    host::Ref<AdManager> self = this;
    // Keeps the id of each subscription so that OnDestroyed can take back exactly these. The inner
    // lambda copies self and handler because it can run after this function's locals are gone.
    auto on = [&](host::AdVideoNote note, void (AdManager::*handler)()) {
        listening_.push_back(networkARewarded->Listen(note, [self, handler] {
            if (AdManager* m = self.Get()) (m->*handler)();
        }));
    };
    using Note = host::AdVideoNote;
    on(Note::Loaded, &AdManager::NetworkARewarded_OnAdLoaded);
    on(Note::FailedToLoad, &AdManager::NetworkARewarded_OnAdFailedToLoad);
    on(Note::Opening, &AdManager::NetworkARewarded_OnAdOpening);
    on(Note::Started, &AdManager::NetworkARewarded_OnAdStarted);
    on(Note::Rewarded, &AdManager::NetworkARewarded_OnAdRewarded);
    on(Note::Closed, &AdManager::NetworkARewarded_OnAdClosed);
    on(Note::LeavingApplication, &AdManager::NetworkARewarded_OnAdLeavingApplication);
}

void AdManager::OnDestroyed() {
    if (networkARewarded)
        for (int id : listening_) networkARewarded->Unlisten(id);
    listening_.clear();
    Singleton<AdManager>::OnDestroyed();
}

// --- Interstitials ---------------------------------------------------------------------------

void AdManager::ShowInterstitial() {
    // With MaxTryCount 3, requests one to three raise currTryCount to 1, 2 and 3 and show nothing.
    // These early returns leave RewardedAdShowed set, so a video finished during them still uses
    // up the fourth request, and the fifth is the first to try a network.
    if (currTryCount < MaxTryCount) {
        currTryCount += 1;
        return;
    }
    if (RewardedAdShowed) {
        RewardedAdShowed = false;
        return;
    }
    if (!ShowNetworkAInterstitial()) ShowNetworkBInterstitial();
}

bool AdManager::ShowNetworkAInterstitial() {
    if (!networkAInterstitial) {
        networkAInterstitial = host::AdNetworks::A().MakeInterstitial(NetworkAInterstitialId);
        // The object made just now is not shown in this call; false passes the request on to
        // network B.
        return false;
    }
    const bool shown = networkAInterstitial->IsLoaded();
    if (shown) networkAInterstitial->Show();
    // The next one loads in every case.
    networkAInterstitial->Load();
    return shown;
}

bool AdManager::ShowNetworkBInterstitial() {
    host::AdNetworkB& b = host::AdNetworks::B();
    if (!b.IsReady() || b.IsShowing()) return false;
    b.Show();
    return true;
}

// --- Rewarded videos -------------------------------------------------------------------------

bool AdManager::IsRewardedReady() {
    if (host::AdNetworks::B().IsReady(NetworkBRewardedId)) return true;
    if (networkARewarded && networkARewarded->IsLoaded()) return true;
    RequestNetworkARewarded();
    return false;
}

void AdManager::ShowRewarded() {
    if (!ShowNetworkBRewarded()) ShowNetworkARewarded();
}

bool AdManager::ShowNetworkBRewarded() {
    host::AdNetworkB& b = host::AdNetworks::B();
    if (!b.IsReady(NetworkBRewardedId)) return false;
    host::Ref<AdManager> self = this;
    b.Show(NetworkBRewardedId, [self](host::AdVideoEnd result) {
        if (AdManager* m = self.Get()) m->HandleNetworkBShowResult(result);
    });
    // True means that the request went to network B, not that the video was finished; the outcome
    // comes through HandleNetworkBShowResult.
    return true;
}

bool AdManager::ShowNetworkARewarded() {
    if (!networkARewarded) return false;
    if (networkARewarded->IsLoaded()) {
        networkARewarded->Show();
        return true;
    }
    RequestNetworkARewarded();
    return false;
}

void AdManager::RequestNetworkARewarded() {
    if (networkARewarded) networkARewarded->Load(NetworkARewardedId);
}

// --- Notifications ---------------------------------------------------------------------------

void AdManager::HandleNetworkBShowResult(host::AdVideoEnd result) {
    switch (result) {
        case host::AdVideoEnd::Finished:
            // Set before the event is raised, so its handlers already see the flag. A skipped or
            // failed video leaves the flag alone and raises nothing.
            RewardedAdShowed = true;
            AdRewarded.Raise();
            break;
        case host::AdVideoEnd::Skipped: host::Log::Info("The ad was skipped before reaching the end."); break;
        case host::AdVideoEnd::Failed: host::Log::Error("The ad failed to be shown."); break;
    }
}

void AdManager::NetworkARewarded_OnAdLoaded() { RewardedAdLoaded.Raise(); }
void AdManager::NetworkARewarded_OnAdFailedToLoad() { RewardedAdFailedToLoad.Raise(); }
void AdManager::NetworkARewarded_OnAdOpening() { RewardedAdOpened.Raise(); }
void AdManager::NetworkARewarded_OnAdStarted() { RewardedAdStarted.Raise(); }

void AdManager::NetworkARewarded_OnAdRewarded() {
    RewardedAdShowed = true;
    AdRewarded.Raise();
}

void AdManager::NetworkARewarded_OnAdClosed() { RewardedAdClosed.Raise(); }
void AdManager::NetworkARewarded_OnAdLeavingApplication() {}
