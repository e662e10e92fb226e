#pragma once

// Advert networks for the tests whose every answer the test sets: whether an advert is loaded
// or ready, and which notification network A's video sends next. They count what the game asks.

#include <string>
#include <vector>

#include "host/ad_networks.h"
#include "host/main_thread.h"

namespace advert_test {

struct FakeInterstitial final : host::AdNetworkAInterstitial {
    bool loaded = false;
    int loads = 0;
    int shows = 0;
    void Load() override { loads += 1; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded) shows += 1;
        loaded = false;
    }
};

struct FakeVideo final : host::AdNetworkAVideo {
    bool loaded = false;
    int loads = 0;
    int shows = 0;
    std::vector<std::string> loadedFor;
    void Load(std::string_view unit) override {
        loads += 1;
        loadedFor.emplace_back(unit);
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded) shows += 1;
        loaded = false;
    }
    // Sends a notification as the network would: it arrives at the start of the next frame.
    void Send(host::AdVideoNote note) { Notify(note); }
};

struct FakeNetworkA final : host::AdNetworkA {
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::string> interstitialUnits;
    std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
    std::shared_ptr<host::AdNetworkAInterstitial> MakeInterstitial(std::string unit) override {
        interstitials.push_back(std::make_shared<FakeInterstitial>());
        interstitialUnits.push_back(unit);
        return interstitials.back();
    }
    std::shared_ptr<host::AdNetworkAVideo> SharedVideo() override { return video; }
    // Loads of every interstitial made so far.
    int InterstitialLoads() const {
        int n = 0;
        for (const auto& i : interstitials) n += i->loads;
        return n;
    }
    int InterstitialShows() const {
        int n = 0;
        for (const auto& i : interstitials) n += i->shows;
        return n;
    }
};

struct FakeNetworkB final : host::AdNetworkB {
    bool defaultReady = false;
    bool rewardedReady = false;
    bool showing = false;
    int defaultShows = 0;
    std::vector<std::string> videoShows;
    OnEnd lastOnEnd;
    bool IsReady() const override { return defaultReady; }
    bool IsReady(std::string_view) const override { return rewardedReady; }
    bool IsShowing() const override { return showing; }
    void Show() override { defaultShows += 1; }
    void Show(std::string_view placement, OnEnd onEnd) override {
        videoShows.emplace_back(placement);
        lastOnEnd = std::move(onEnd);
    }
    // The video shown last ends with `end`; its callback arrives at the start of the next frame.
    void End(host::AdVideoEnd end) {
        OnEnd call = lastOnEnd;
        host::MainThread::Post([call, end] {
            if (call) call(end);
        });
    }
};

// Installs a fresh pair of fakes; the pointers stay valid until the next install.
struct FakeNetworks {
    FakeNetworkA* a = nullptr;
    FakeNetworkB* b = nullptr;
    void Install() {
        auto na = std::make_unique<FakeNetworkA>();
        auto nb = std::make_unique<FakeNetworkB>();
        a = na.get();
        b = nb.get();
        host::AdNetworks::Install(std::move(na), std::move(nb));
    }
};

}  // namespace advert_test
