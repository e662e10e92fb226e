#pragma once

#include <string_view>

#include "ads/singleton.h"

// Interstitials between won levels and the rewarded video that buys extra moves. No advert
// network is wired in yet: no rewarded video is ever ready and the interstitial shows nothing.
class AdManager : public host::Cloneable<AdManager, Singleton<AdManager>> {
public:
    static constexpr std::string_view typeName = "AdManager";

    // Whether a rewarded video can be offered now.
    bool IsRewardedReady() { return false; }
    // Shows a rewarded video when one is ready.
    void ShowRewarded() {}
    // Shows an interstitial, paced between wins.
    void ShowInterstitial() {}
};
