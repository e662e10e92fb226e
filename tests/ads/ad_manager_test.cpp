/*
 * Drives an AdManager through fake networks and stepped frames, and checks which network is asked
 * to load or show, which events are raised and how the single instance is found. The fixture
 * installs the fakes, records the log and subscribes to the six static events before a test makes
 * a manager with Make(), which also runs the first frame. Tests then set the fakes' readiness
 * flags, call the manager and read the fakes' counters back. A video's outcome reaches the manager
 * on a later frame, so a Step() has to stand between a network's report and the checks on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/advert_fakes.h"
#include "../support/scene_fixture.h"
#include "ads/ad_manager.h"
#include "host/log.h"

namespace {

using advert_test::FakeNetworks;
using host::AdVideoEnd;
using host::AdVideoNote;

// An advert manager over fake networks, past its first frame, with the log and the six events
// recorded.
class AdManagerTest : public scene_test::HostFixture {
protected:
    AdManagerTest() : HostFixture(7) {}

    void SetUp() override {
        HostFixture::SetUp();
        AdManager::ResetForNewGame();
        networks.Install();
        // The text comes as a view, so it is copied into a string before the record is kept. The
        // sink holds this fixture, which is why TearDown has to take it out again.
        host::Log::SetSink([this](host::LogLevel level, std::string_view text) {
            log.emplace_back(level, std::string(text));
        });
        Hear(AdManager::AdRewarded, "AdRewarded");
        Hear(AdManager::RewardedAdLoaded, "RewardedAdLoaded");
        Hear(AdManager::RewardedAdClosed, "RewardedAdClosed");
        Hear(AdManager::RewardedAdStarted, "RewardedAdStarted");
        Hear(AdManager::RewardedAdOpened, "RewardedAdOpened");
        Hear(AdManager::RewardedAdFailedToLoad, "RewardedAdFailedToLoad");
    }

    // The base class tears down while the sink and the fake networks are still installed. Both
    // belong to this fixture, so they are removed here, before its members are destroyed.
    void TearDown() override {
        HostFixture::TearDown();
        host::Log::SetSink(nullptr);
        host::AdNetworks::Install(nullptr, nullptr);
        AdManager::ResetForNewGame();
    }

    // The handler takes the name by value because it outlives this call. Each raise adds one
    // entry, so an event raised twice shows up twice and fails an exact comparison.
    void Hear(AdEvent& event, std::string name) {
        event.Subscribe([this, name] { events.push_back(name); });
    }

    // An advert manager in the scene, woken and past its first frame.
    AdManager* Make(int maxTryCount = 0) {
        auto* m = host::SceneObject::Create("Ads")->AddBehaviour<AdManager>();
        // The ids have to be set before Step(): the first frame makes the interstitial from
        // NetworkAInterstitialId, and an id given later would miss it.
        m->NetworkAInterstitialId = "unit-i";
        m->NetworkARewardedId = "unit-r";
        m->NetworkBRewardedId = "place-r";
        m->MaxTryCount = maxTryCount;
        Step();
        return m;
    }

    void Step(int frames = 1) { driver.StepFrames(frames); }

    // Level and whole text must both match; a message that merely contains the text does not
    // count.
    bool Logged(host::LogLevel level, const std::string& text) const {
        for (const auto& [l, t] : log)
            if (l == level && t == text) return true;
        return false;
    }

    FakeNetworks networks;
    host::FrameDriver driver;
    std::vector<std::pair<host::LogLevel, std::string>> log;
    // Event names in the order they were raised, repeats included.
    std::vector<std::string> events;
};

// The first frame makes one interstitial and takes network A's video, but both load counts stay at
// zero. Loading begins with a later request to show or a question about readiness.
TEST_F(AdManagerTest, FirstFrameMakesTheInterstitialAndTakesTheVideoWithoutLoadingEither) {
    AdManager* m = Make();
    ASSERT_EQ(networks.a->interstitials.size(), 1u);
    EXPECT_EQ(networks.a->interstitialUnits[0], "unit-i");
    EXPECT_EQ(m->networkAInterstitial, networks.a->interstitials[0]);
    EXPECT_EQ(m->networkARewarded, networks.a->video);
    EXPECT_EQ(networks.a->InterstitialLoads(), 0);
    EXPECT_EQ(networks.a->video->loads, 0);
}

// --- Interstitial pacing ---------------------------------------------------------------------

struct PacingCase {
    const char* name;
    // How many won levels are skipped before requests reach the networks; 0 skips none.
    int maxTryCount;
    // One letter per event: W a won level asks for an interstitial, R a rewarded video is watched
    // to its end.
    const char* events;
    // One letter per W: T the request reached the networks, - it was skipped.
    const char* tried;
};

class InterstitialPacing : public AdManagerTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InterstitialPacing, SkipsTheFirstRequestsAndTheOneAfterAWatchedVideo) {
    const PacingCase& c = GetParam();
    AdManager* m = Make(c.maxTryCount);
    std::string tried;
    for (const char* e = c.events; *e; ++e) {
        if (*e == 'R') {
            // The video goes to network B, so watching it leaves network A's interstitial load
            // count, which the W branch measures, alone.
            networks.b->rewardedReady = true;
            m->ShowRewarded();
            networks.b->End(AdVideoEnd::Finished);
            // The finished video is reported on the next frame. Without this step the following W
            // would run before the view is recorded and would not be skipped.
            Step();
            // A video adds no letter, so `tried` stays one letter per W and lines up with the
            // case's string.
            continue;
        }
        const int before = networks.a->InterstitialLoads();
        m->ShowInterstitial();
        // Every request that reaches network A loads the next interstitial.
        tried += networks.a->InterstitialLoads() > before ? 'T' : '-';
    }
    EXPECT_EQ(tried, c.tried);
}

// Traced for WRWWWW with a count of 3: the first three wins use up the count, the video watched
// meanwhile still holds back the fourth, and the fifth goes through, giving ----T. In RRWW two
// videos before a win cost one win, not two, giving -T. The case names become part of the test
// names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(PacingCase{"NoCountTriesEveryWin", 0, "WWW", "TTT"},
                      PacingCase{"CountOfThreeSkipsTheFirstThree", 3, "WWWWW", "---TT"},
                      PacingCase{"WatchedVideoSkipsTheNextWin", 0, "WRWW", "T-T"},
                      PacingCase{"VideoBeforeTwoWinsPastTheCount", 0, "RWW", "-T"},
                      PacingCase{"VideoWithinTheCountSkipsTheFirstWinPastIt", 3, "WRWWWW", "----T"},
                      PacingCase{"TwoVideosCountOnce", 0, "RRWW", "-T"}),
    [](const ::testing::TestParamInfo<PacingCase>& p) { return std::string(p.param.name); });

TEST_F(AdManagerTest, InterstitialTriesNetworkAFirstAndNetworkBWhenNothingIsLoaded) {
    AdManager* m = Make();
    networks.b->defaultReady = true;
    // The first attempt can never show on A: nothing was loaded yet. B fills in.
    m->ShowInterstitial();
    EXPECT_EQ(networks.a->InterstitialShows(), 0);
    EXPECT_EQ(networks.b->defaultShows, 1);
    EXPECT_EQ(networks.a->InterstitialLoads(), 1);

    // The request above started the load, and setting the flag plays its completion. The next
    // request shows this advert on A and loads another, which takes the load count from 1 to 2.
    networks.a->interstitials[0]->loaded = true;
    m->ShowInterstitial();
    EXPECT_EQ(networks.a->InterstitialShows(), 1);
    EXPECT_EQ(networks.b->defaultShows, 1) << "network B is only the fallback";
    EXPECT_EQ(networks.a->InterstitialLoads(), 2);

    // B is not asked while one of its adverts is on the screen.
    networks.b->showing = true;
    m->ShowInterstitial();
    EXPECT_EQ(networks.b->defaultShows, 1);
}

TEST_F(AdManagerTest, AMissingInterstitialIsMadeAgainWithoutShowing) {
    AdManager* m = Make();
    // With its interstitial gone the manager makes a second one, reports that nothing was shown
    // and does not load it in the same call. The fake's list still holds the first, so the new one
    // sits at index 1.
    m->networkAInterstitial.reset();
    EXPECT_FALSE(m->ShowNetworkAInterstitial());
    ASSERT_EQ(networks.a->interstitials.size(), 2u);
    EXPECT_EQ(m->networkAInterstitial, networks.a->interstitials[1]);
    EXPECT_EQ(networks.a->interstitials[1]->loads, 0);
}

// --- Rewarded videos -------------------------------------------------------------------------

TEST_F(AdManagerTest, RewardedVideoPrefersNetworkB) {
    AdManager* m = Make();
    // Both networks have a video here, so the one that is shown reveals the order of preference.
    networks.b->rewardedReady = true;
    networks.a->video->loaded = true;
    ASSERT_TRUE(m->IsRewardedReady());
    m->ShowRewarded();
    EXPECT_EQ(networks.b->videoShows, std::vector<std::string>{"place-r"});
    EXPECT_EQ(networks.a->video->shows, 0);
}

TEST_F(AdManagerTest, RewardedVideoFallsBackOnNetworkA) {
    AdManager* m = Make();
    // Network B is left without a video, so readiness rests on network A's flag alone.
    networks.a->video->loaded = true;
    ASSERT_TRUE(m->IsRewardedReady());
    m->ShowRewarded();
    EXPECT_TRUE(networks.b->videoShows.empty());
    EXPECT_EQ(networks.a->video->shows, 1);
}

TEST_F(AdManagerTest, NothingReadyStartsANetworkALoadEachTimeItIsAsked) {
    AdManager* m = Make();
    // Asking has a side effect: while nothing is ready, each question starts another load on
    // network A. Two questions and one attempt to show take the count to 1, 2 and 3.
    EXPECT_FALSE(m->IsRewardedReady());
    EXPECT_EQ(networks.a->video->loads, 1);
    EXPECT_FALSE(m->IsRewardedReady());
    EXPECT_EQ(networks.a->video->loads, 2);
    EXPECT_EQ(networks.a->video->loadedFor.back(), "unit-r");
    // Showing with nothing ready shows nothing and asks for one more.
    m->ShowRewarded();
    EXPECT_EQ(networks.a->video->shows, 0);
    EXPECT_TRUE(networks.b->videoShows.empty());
    EXPECT_EQ(networks.a->video->loads, 3);
}

TEST_F(AdManagerTest, BeforeItsFirstFrameOnlyNetworkBCanBeReady) {
    // Made without Make(), which would run the first frame. Until that frame the manager has not
    // taken network A's video, so showing it returns false, while network B can already answer.
    auto* m = host::SceneObject::Create("Ads")->AddBehaviour<AdManager>();
    EXPECT_FALSE(m->IsRewardedReady());
    EXPECT_FALSE(m->ShowNetworkARewarded());
    networks.b->rewardedReady = true;
    EXPECT_TRUE(m->IsRewardedReady());
}

struct ResultCase {
    const char* name;
    AdVideoEnd end;
    bool rewarded;
    host::LogLevel level;
    const char* text;
};

class NetworkBResult : public AdManagerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(NetworkBResult, OnlyAFinishedVideoRewards) {
    const ResultCase& c = GetParam();
    AdManager* m = Make();
    networks.b->rewardedReady = true;
    m->ShowRewarded();
    networks.b->End(c.end);
    EXPECT_TRUE(events.empty()) << "the result arrives on the next frame, not inside the call";
    Step();
    // The recorded view and the AdRewarded event go together: a finished video brings both, a
    // skipped or failed one brings neither.
    EXPECT_EQ(m->RewardedAdShowed, c.rewarded);
    EXPECT_EQ(events, c.rewarded ? std::vector<std::string>{"AdRewarded"} : std::vector<std::string>{});
    // A case with an empty text looks for no message, and its level is then unused.
    if (*c.text) {
        EXPECT_TRUE(Logged(c.level, c.text)) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkBResult,
    ::testing::Values(ResultCase{"Finished", AdVideoEnd::Finished, true, host::LogLevel::Info, ""},
                      ResultCase{"Skipped", AdVideoEnd::Skipped, false, host::LogLevel::Info,
                                 "The ad was skipped before reaching the end."},
                      ResultCase{"Failed", AdVideoEnd::Failed, false, host::LogLevel::Error,
                                 "The ad failed to be shown."}),
    [](const ::testing::TestParamInfo<ResultCase>& p) { return std::string(p.param.name); });

TEST_F(AdManagerTest, NetworkANotificationsRaiseTheirEvents) {
    const std::vector<std::pair<AdVideoNote, std::vector<std::string>>> cases{
        {AdVideoNote::Loaded, {"RewardedAdLoaded"}},
        {AdVideoNote::FailedToLoad, {"RewardedAdFailedToLoad"}},
        {AdVideoNote::Opening, {"RewardedAdOpened"}},
        {AdVideoNote::Started, {"RewardedAdStarted"}},
        {AdVideoNote::Rewarded, {"AdRewarded"}},
        {AdVideoNote::Closed, {"RewardedAdClosed"}},
        {AdVideoNote::LeavingApplication, {}},
    };
    AdManager* m = Make();
    for (const auto& [note, raised] : cases) {
        // One manager hears the whole series, so the list is emptied before each notification to
        // compare its events alone.
        events.clear();
        networks.a->video->Send(note);
        EXPECT_TRUE(events.empty()) << "delivered on the next frame";
        Step();
        EXPECT_EQ(events, raised) << static_cast<int>(note);
    }
    // Checked after the loop, so the view recorded by Rewarded must also have outlasted the Closed
    // and LeavingApplication notifications that follow it.
    EXPECT_TRUE(m->RewardedAdShowed) << "the rewarded notification records the view";
    // A closed video asks for no new one.
    EXPECT_EQ(networks.a->video->loads, 0);
}

TEST_F(AdManagerTest, AManagerThatIsGoneHearsNothing) {
    AdManager* m = Make();
    host::SceneObject::Destroy(m->sceneObject());
    // The step completes the destruction before the notification is sent.
    Step();
    networks.a->video->Send(AdVideoNote::Rewarded);
    // A notification is delivered on the next frame, so without this step the empty list would
    // prove nothing.
    Step();
    EXPECT_TRUE(events.empty());
}

// --- The single instance ---------------------------------------------------------------------

TEST_F(AdManagerTest, TheInstanceIsFoundInTheScene) {
    AdManager* m = Make();
    EXPECT_EQ(AdManager::i(), m);
    // An instance made on demand would have left an Info line, so the empty log confirms that the
    // existing one was found.
    EXPECT_TRUE(log.empty());
}

TEST_F(AdManagerTest, WithNoneInTheSceneOneIsMadeOnItsOwnObject) {
    AdManager* m = AdManager::i();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sceneObject()->name(), "(singleton) AdManager");
    EXPECT_TRUE(Logged(host::LogLevel::Info,
                       "[Singleton] An instance of AdManager is needed in the scene, so '(singleton) AdManager' was "
                       "created with DontDestroyOnLoad."));
    // Emptying the log shows that the second call returns the same instance without making or
    // reporting one again.
    log.clear();
    EXPECT_EQ(AdManager::i(), m);
    EXPECT_TRUE(log.empty());
}

TEST_F(AdManagerTest, TwoInTheSceneReportOnceAndTheFirstIsKept) {
    AdManager* first = Make();
    Make();
    EXPECT_EQ(AdManager::i(), first);
    EXPECT_TRUE(Logged(host::LogLevel::Error,
                       "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                       "Reopening the scene might fix it."));
    // The error has been reported by now. From here on the kept instance comes back silently,
    // although two managers are still in the scene.
    log.clear();
    EXPECT_EQ(AdManager::i(), first);
    EXPECT_TRUE(log.empty());
}

TEST_F(AdManagerTest, OnceTheInstanceIsDestroyedNoneIsFoundOrMade) {
    AdManager* m = Make();
    // Establishes that m is the instance, so what is destroyed below is the instance itself and
    // not a spare copy.
    ASSERT_EQ(AdManager::i(), m);
    host::SceneObject::Destroy(m->sceneObject());
    Step();
    // Losing the instance raises this static flag, and i() then answers null with a warning
    // instead of making a new object. Callers must therefore cope with null once the instance is
    // gone.
    EXPECT_TRUE(AdManager::applicationIsQuitting);
    EXPECT_EQ(AdManager::i(), nullptr);
    EXPECT_TRUE(Logged(host::LogLevel::Warning,
                       "[Singleton] Instance 'AdManager' already destroyed on application quit. Won't create again - "
                       "returning null."));
    EXPECT_EQ(host::SceneObject::Find("(singleton) AdManager"), nullptr);
}

TEST_F(AdManagerTest, RemovingASecondCopyLeavesTheInstance) {
    AdManager* first = Make();
    AdManager* second = Make();
    ASSERT_EQ(AdManager::i(), first);
    host::SceneObject::Destroy(second->sceneObject());
    Step();
    // The counterpart of the test above: destroying a copy that is not the instance must leave the
    // flag down, or i() would return null while a working manager is still in the scene.
    EXPECT_FALSE(AdManager::applicationIsQuitting);
    EXPECT_EQ(AdManager::i(), first);
}

}  // namespace
