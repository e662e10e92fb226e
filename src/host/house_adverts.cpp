/*
 * Simulates two ad networks that share one screen: adverts load after a delay, show for a set
 * length and report how they ended. Install creates one HouseState and hands AdNetworks two
 * networks that own it jointly, while the static functions reach it without owning it. A network's
 * Show goes through HouseState::Show, and HouseAdverts::Close takes the advert down and runs its
 * close hook. Delayed steps run through MainThread and hold weak pointers, so they do nothing once
 * their object is gone.
 */
#include "host/house_adverts.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/ad_networks.h"
#include "host/clock.h"
#include "host/main_thread.h"
#include "host/object.h"

namespace host {

namespace {

// Later than any clock reading, so a placement given this time stays unready until BReload sets a
// real one.
constexpr double never = std::numeric_limits<double>::infinity();

// Those asleep until an advert comes on the screen.
std::vector<Ref<Behaviour>> showWatchers;

// Sleepers that no longer exist are skipped. The list is emptied afterwards, so a sleeper is woken
// once and has to register again for the next advert.
void WakeShowWatchers() {
    for (const Ref<Behaviour>& w : showWatchers)
        if (Behaviour* b = w.Get()) b->WakeFrames();
    showWatchers.clear();
}

struct HouseState;
// The state installed last, while it lives (it clears this as it ends): what Current().lock()
// gives, for the question asked every frame, without taking a share of it and handing it back.
HouseState* live = nullptr;

// What both built-in networks share: the settings and the one screen they show on.
struct HouseState {
    ~HouseState() {
        // A newer state may already be in `live` when an older one ends, and its pointer must
        // survive.
        if (live == this) live = nullptr;
    }

    HouseAdSettings settings;
    std::optional<HouseAdOnScreen> onScreen;
    bool watched = false;
    // Counts the adverts shown, so a timer of an earlier one does nothing.
    int shows = 0;
    // Called when the advert on the screen closes; `watched` says whether it ran to its end.
    std::function<void(bool watched)> onClose;
    // Called when a video reaches its end while on the screen.
    std::function<void()> onWatched;
    // Counts every request, including those that start no load because one is running or a video
    // is ready.
    int videoLoads = 0;
    // Network B: when each placement (the default one is "") has an advert ready again.
    double bFirstReady = 0;
    std::map<std::string, double, std::less<>> bReadyAt;

    double BReadyAt(std::string_view placement) const {
        auto it = bReadyAt.find(placement);
        // A placement that has not been reloaded yet shares the first ready time set by Install.
        return it == bReadyAt.end() ? bFirstReady : it->second;
    }
    // The placement has a new advert ready a load delay from now.
    void BReload(const std::string& placement) { bReadyAt[placement] = Clock::realTime() + settings.b.loadDelay; }

    bool Show(char network, HouseAdKind kind, std::function<void()> watchedHook, std::function<void(bool)> closeHook) {
        // One advert at a time: when the screen is taken, the new hooks are dropped without being
        // called.
        if (onScreen) return false;
        // For a video this is its running time; for an interstitial it is the wait before it may
        // be closed.
        const float length = kind == HouseAdKind::RewardedVideo ? settings.videoSeconds : settings.closableAfter;
        onScreen = HouseAdOnScreen{network, kind, length, Clock::realTime()};
        watched = false;
        onWatched = std::move(watchedHook);
        onClose = std::move(closeHook);
        const int serial = ++shows;
        WakeShowWatchers();
        if (kind == HouseAdKind::RewardedVideo) {
            std::weak_ptr<HouseState> weak = Self();
            MainThread::PostAfter(length, [weak, serial] {
                auto s = weak.lock();
                // If show 1 is closed early and show 2 opens, the timer of show 1 finds `shows` at
                // 2 and leaves the new advert alone. The onScreen test covers the case where
                // nothing has replaced it.
                if (!s || !s->onScreen || s->shows != serial) return;
                // Reaching the end only marks the video as watched; it stays on the screen until
                // Close.
                s->watched = true;
                if (s->onWatched) s->onWatched();
            });
        }
        return true;
    }

    void Close() {
        if (!onScreen) return;
        // The hook is moved out and the state cleared before it runs, so a hook that shows another
        // advert finds the screen free and does not have its new hooks wiped.
        auto hook = std::move(onClose);
        const bool ranToTheEnd = watched;
        onScreen.reset();
        onClose = nullptr;
        onWatched = nullptr;
        watched = false;
        if (hook) hook(ranToTheEnd);
    }

    std::shared_ptr<HouseState> Self();
    // Weak because an owning pointer to itself would keep the state alive for good. Install fills
    // it in; without that, the video timer would hold an empty pointer and do nothing.
    std::weak_ptr<HouseState> self;
};

std::shared_ptr<HouseState> HouseState::Self() { return self.lock(); }

// Expires when the last network or advert object sharing the state goes, which is what makes
// Installed turn false.
std::weak_ptr<HouseState>& Current() {
    static std::weak_ptr<HouseState> current;
    return current;
}

class HouseInterstitial final : public AdNetworkAInterstitial, public std::enable_shared_from_this<HouseInterstitial> {
public:
    explicit HouseInterstitial(std::shared_ptr<HouseState> state) : state_(std::move(state)) {}

    void Load() override {
        if (loading_) return;
        loading_ = true;
        std::weak_ptr<HouseInterstitial> weak = weak_from_this();
        MainThread::PostAfter(state_->settings.a.loadDelay, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->loading_ = false;
            // In Empty mode the load ends without an advert and without any notice; loading_ is
            // already false, so Load can be called again.
            if (self->state_->settings.a.mode != HouseAdMode::Empty) self->loaded_ = true;
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        // The advert is used up before the mode is looked at, so a failing one also needs a new
        // Load.
        loaded_ = false;
        if (state_->settings.a.mode == HouseAdMode::Failing) return;
        state_->Show('A', HouseAdKind::Interstitial, nullptr, nullptr);
    }

private:
    std::shared_ptr<HouseState> state_;
    bool loaded_ = false;
    bool loading_ = false;
};

class HouseVideo final : public AdNetworkAVideo, public std::enable_shared_from_this<HouseVideo> {
public:
    explicit HouseVideo(std::shared_ptr<HouseState> state) : state_(std::move(state)) {}

    void Load(std::string_view) override {
        state_->videoLoads += 1;
        // One load at a time: a request while one runs is answered by that one.
        if (loading_ || loaded_) return;
        loading_ = true;
        std::weak_ptr<HouseVideo> weak = weak_from_this();
        MainThread::PostAfter(state_->settings.a.loadDelay, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before any Notify, so a listener told of FailedToLoad can ask for another
            // load straight away. In the same way loaded_ is set before Loaded goes out, so that a
            // listener can call Show.
            self->loading_ = false;
            if (self->state_->settings.a.mode == HouseAdMode::Empty) {
                self->Notify(AdVideoNote::FailedToLoad);
                return;
            }
            self->loaded_ = true;
            self->Notify(AdVideoNote::Loaded);
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        // A video stays loaded when the screen is taken, unlike an interstitial, which is used up.
        if (!loaded_ || state_->onScreen) return;
        loaded_ = false;
        // Listeners get Opening, Started, then Rewarded if the video runs to its end, and Closed
        // last. In Failing mode they get only Opening and Closed.
        Notify(AdVideoNote::Opening);
        if (state_->settings.a.mode == HouseAdMode::Failing) {
            // It could not play: it closes again at once.
            Notify(AdVideoNote::Closed);
            return;
        }
        std::weak_ptr<HouseVideo> weak = weak_from_this();
        state_->Show(
            'A', HouseAdKind::RewardedVideo,
            [weak] {
                if (auto self = weak.lock()) self->Notify(AdVideoNote::Rewarded);
            },
            [weak](bool) {
                if (auto self = weak.lock()) self->Notify(AdVideoNote::Closed);
            });
        Notify(AdVideoNote::Started);
    }

private:
    std::shared_ptr<HouseState> state_;
    bool loaded_ = false;
    bool loading_ = false;
};

class HouseNetworkA final : public AdNetworkA {
public:
    explicit HouseNetworkA(std::shared_ptr<HouseState> state)
        : state_(state), video_(std::make_shared<HouseVideo>(state)) {}
    // Each call makes a separate interstitial with its own loading state, whereas the video is one
    // object shared by all callers. The name passed in is not used.
    std::shared_ptr<AdNetworkAInterstitial> MakeInterstitial(std::string) override {
        return std::make_shared<HouseInterstitial>(state_);
    }
    std::shared_ptr<AdNetworkAVideo> SharedVideo() override { return video_; }

private:
    std::shared_ptr<HouseState> state_;
    std::shared_ptr<HouseVideo> video_;
};

class HouseNetworkB final : public AdNetworkB {
public:
    explicit HouseNetworkB(std::shared_ptr<HouseState> state) : state_(std::move(state)) {}

    bool IsReady() const override { return IsReady(""); }
    bool IsReady(std::string_view placement) const override {
        if (state_->settings.b.mode == HouseAdMode::Empty) return false;
        return Clock::realTime() >= state_->BReadyAt(placement);
    }
    bool IsShowing() const override { return state_->onScreen && state_->onScreen->network == 'B'; }
    void Show() override {
        if (!IsReady() || state_->onScreen) return;
        // The delay for the next interstitial starts as this one is shown, not when it closes, and
        // it starts in Failing mode too.
        state_->BReload("");
        if (state_->settings.b.mode == HouseAdMode::Failing) return;
        state_->Show('B', HouseAdKind::Interstitial, nullptr, nullptr);
    }
    void Show(std::string_view placement, OnEnd onEnd) override {
        // The result is handed to MainThread::Post rather than given to onEnd directly; an empty
        // onEnd posts nothing.
        auto report = [onEnd](AdVideoEnd end) {
            if (onEnd) MainThread::Post([onEnd, end] { onEnd(end); });
        };
        if (!IsReady(placement) || state_->onScreen) {
            report(AdVideoEnd::Failed);
            return;
        }
        // The close hook outlives this call, so it needs its own copy of the name rather than the
        // view.
        const std::string name(placement);
        if (state_->settings.b.mode == HouseAdMode::Failing) {
            state_->BReload(name);
            report(AdVideoEnd::Failed);
            return;
        }
        // Not ready while its video is on the screen. The close hook starts the reload: with a
        // load delay of 3 s and a close at 40 s, it is ready again at 43 s.
        state_->bReadyAt[name] = never;
        // The state stores this hook, so an owning pointer in it would make the state hold itself
        // for as long as the advert is up.
        std::weak_ptr<HouseState> weak = state_;
        state_->Show('B', HouseAdKind::RewardedVideo, nullptr, [weak, name, report](bool watched) {
            if (auto s = weak.lock()) s->BReload(name);
            report(watched ? AdVideoEnd::Finished : AdVideoEnd::Skipped);
        });
    }

private:
    std::shared_ptr<HouseState> state_;
};

}  // namespace

void HouseAdverts::Install(const HouseAdSettings& settings) {
    auto state = std::make_shared<HouseState>();
    state->settings = settings;
    state->self = state;
    state->bFirstReady = Clock::realTime() + settings.b.loadDelay;
    Current() = state;
    // Set before AdNetworks::Install, so `live` already names the new state if the old networks
    // let go of theirs there.
    live = state.get();
    AdNetworks::Install(std::make_unique<HouseNetworkA>(state), std::make_unique<HouseNetworkB>(state));
}

bool HouseAdverts::Installed() { return !Current().expired(); }

HouseAdSettings HouseAdverts::Settings() {
    auto s = Current().lock();
    return s ? s->settings : HouseAdSettings{};
}

void HouseAdverts::WakeOnShow(Behaviour* sleeper) {
    // Registering twice keeps a single entry, so a sleeper may ask again on every frame.
    for (const Ref<Behaviour>& w : showWatchers)
        if (w.Get() == sleeper) return;
    showWatchers.emplace_back(sleeper);
}

std::optional<HouseAdOnScreen> HouseAdverts::OnScreen() { return live ? live->onScreen : std::nullopt; }

float HouseAdverts::SecondsLeft() {
    auto s = Current().lock();
    if (!s || !s->onScreen) return 0;
    // Once the timer has marked the video watched the answer is 0, even if the clock arithmetic
    // below would leave a small remainder.
    if (s->watched) return 0;
    // For a 30 s video shown at 100 s, a clock at 112 s gives 18. For an interstitial this is the
    // time until it can be closed.
    return std::max(0.0f, s->onScreen->shownAt + s->onScreen->length - Clock::realTime());
}

bool HouseAdverts::Watched() {
    auto s = Current().lock();
    return s && s->onScreen && s->watched;
}

bool HouseAdverts::CanClose() {
    auto s = Current().lock();
    if (!s || !s->onScreen) return false;
    // A video may be closed at any moment; closing before the end makes network B report Skipped,
    // and network A send Closed without Rewarded.
    if (s->onScreen->kind == HouseAdKind::RewardedVideo) return true;
    return Clock::realTime() >= s->onScreen->shownAt + s->onScreen->length;
}

void HouseAdverts::Close() {
    auto s = Current().lock();
    // A request that comes too early is ignored rather than remembered, so the caller has to ask
    // again.
    if (!s || !CanClose()) return;
    s->Close();
}

int HouseAdverts::VideoLoadsAsked() {
    auto s = Current().lock();
    // The count belongs to the state, so it starts again from 0 with each Install.
    return s ? s->videoLoads : 0;
}

}  // namespace host
