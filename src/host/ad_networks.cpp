/*
 * Keeps one installed object per network, starting with null ones, so callers of A() and B() need
 * no null check. Video notifications go through the main-thread queue and read the listener list
 * only when they run. Install destroys the networks it replaces, so references from A() and B()
 * must not be kept across it.
 */
#include "host/ad_networks.h"

#include <algorithm>

#include "host/main_thread.h"

namespace host {

int AdNetworkAVideo::Listen(AdVideoNote note, Listener listener) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    const int id = nextId_++;
    listeners_->push_back({id, note, std::move(listener)});
    return id;
}

void AdNetworkAVideo::Unlisten(int id) {
    std::erase_if(*listeners_, [id](const Entry& e) { return e.id == id; });
}

void AdNetworkAVideo::Notify(AdVideoNote note) {
    // The list is looked at when the notification arrives: a listener removed meanwhile hears nothing.
    std::weak_ptr<std::vector<Entry>> weak = listeners_;
    // Holding the list weakly lets the video be destroyed while a notification is still queued;
    // the call then does nothing.
    MainThread::Post([weak, note] {
        auto list = weak.lock();
        if (!list) return;
        // Calls run from copies, so a listener may add or remove listeners without upsetting the
        // loop. One removed by an earlier listener in the same round is still called.
        std::vector<Listener> calls;
        for (const Entry& e : *list)
            if (e.note == note) calls.push_back(e.listener);
        for (const Listener& call : calls)
            if (call) call();
    });
}

namespace {

class NullInterstitial final : public AdNetworkAInterstitial {
public:
    void Load() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class NullVideo final : public AdNetworkAVideo {
public:
    void Load(std::string_view) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class NullNetworkA final : public AdNetworkA {
public:
    std::shared_ptr<AdNetworkAInterstitial> MakeInterstitial(std::string) override {
        return std::make_shared<NullInterstitial>();
    }
    std::shared_ptr<AdNetworkAVideo> SharedVideo() override { return video_; }

private:
    std::shared_ptr<AdNetworkAVideo> video_ = std::make_shared<NullVideo>();
};

class NullNetworkB final : public AdNetworkB {
public:
    bool IsReady() const override { return false; }
    bool IsReady(std::string_view) const override { return false; }
    bool IsShowing() const override { return false; }
    void Show() override {}
    void Show(std::string_view, OnEnd onEnd) override {
        // Reports failure later rather than at once, so a caller waiting for the end hears it just
        // as with a real network.
        if (onEnd) MainThread::Post([onEnd] { onEnd(AdVideoEnd::Failed); });
    }
};

std::unique_ptr<AdNetworkA>& InstalledA() {
    static std::unique_ptr<AdNetworkA> a = std::make_unique<NullNetworkA>();
    return a;
}

std::unique_ptr<AdNetworkB>& InstalledB() {
    static std::unique_ptr<AdNetworkB> b = std::make_unique<NullNetworkB>();
    return b;
}

}  // namespace

AdNetworkA& AdNetworks::A() { return *InstalledA(); }
AdNetworkB& AdNetworks::B() { return *InstalledB(); }

void AdNetworks::Install(std::unique_ptr<AdNetworkA> a, std::unique_ptr<AdNetworkB> b) {
    InstalledA() = a ? std::move(a) : std::make_unique<NullNetworkA>();
    InstalledB() = b ? std::move(b) : std::make_unique<NullNetworkB>();
}

}  // namespace host
