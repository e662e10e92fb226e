/*
 * Steps the built-in advert networks and the main-thread queue through simulated frames and checks
 * what is reported, and when. The fixture installs both networks with short fixed delays, then
 * records network A's video notes and network B's results in two lists. Tests load an advert, step
 * past its delay, show it, close it and step again before reading those lists. The networks, the
 * advert on the screen, the clock and the queue are all reached through static calls, so tests
 * reset or reinstall what they depend on. The last two tests use the queue without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/ad_networks.h"
#include "host/house_adverts.h"
#include "host/main_thread.h"

namespace {

using host::AdVideoEnd;
using host::AdVideoNote;
using host::HouseAdMode;
using host::HouseAdverts;

// The built-in networks stepped frame by frame, with what network A's video and network B's
// results report recorded.
class HouseAdvertsTest : public scene_test::HostFixture {
protected:
    HouseAdvertsTest() : HostFixture(3) {}

    // The installed networks are reached through static calls, so they are taken away here or they
    // would still be in place for the next test.
    void TearDown() override {
        HostFixture::TearDown();
        host::AdNetworks::Install(nullptr, nullptr);
    }

    // Network A loads in 1 second and B in 2; a video lasts 5 seconds and an interstitial can be
    // closed after 3. The tests step 0.1 second beyond these times to be clear of the boundary.
    // Calling this again replaces the networks but leaves notes and results as they are.
    void Install(HouseAdMode a, HouseAdMode b) {
        host::HouseAdSettings s;
        s.a = {a, 1.0f};
        s.b = {b, 2.0f};
        s.videoSeconds = 5;
        s.closableAfter = 3;
        HouseAdverts::Install(s);
        // Fetched after the install, since the listeners must sit on the new network's video and
        // not on one from an earlier call.
        video = host::AdNetworks::A().SharedVideo();
        for (auto [note, name] : std::vector<std::pair<AdVideoNote, const char*>>{
                 {AdVideoNote::Loaded, "loaded"},
                 {AdVideoNote::FailedToLoad, "failedToLoad"},
                 {AdVideoNote::Opening, "opening"},
                 {AdVideoNote::Started, "started"},
                 {AdVideoNote::Rewarded, "rewarded"},
                 {AdVideoNote::Closed, "closed"}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the name is
            // copied into a plain local.
            std::string n = name;
            video->Listen(note, [this, n] { notes.push_back(n); });
        }
    }

    // Adding a half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 2.1 seconds is 126 frames.
    void StepSeconds(double s) { driver.StepFrames(static_cast<long>(s * 60 + 0.5)); }
    void ShowB() {
        host::AdNetworks::B().Show("moves", [this](AdVideoEnd e) { results.push_back(e); });
    }

    host::FrameDriver driver;
    std::shared_ptr<host::AdNetworkAVideo> video;
    std::vector<std::string> notes;
    std::vector<AdVideoEnd> results;
};

TEST_F(HouseAdvertsTest, NetworkBIsReadyAfterItsLoadDelayUnlessEmpty) {
    for (HouseAdMode mode : {HouseAdMode::Ready, HouseAdMode::Empty, HouseAdMode::Failing}) {
        // Each mode starts from time zero with newly installed networks.
        host::Clock::Reset();
        Install(HouseAdMode::Empty, mode);
        EXPECT_FALSE(host::AdNetworks::B().IsReady("moves"));
        StepSeconds(2.1);
        // A failing network still reports ready; its failure shows only when the advert is shown.
        EXPECT_EQ(host::AdNetworks::B().IsReady("moves"), mode != HouseAdMode::Empty);
        EXPECT_EQ(host::AdNetworks::B().IsReady(), mode != HouseAdMode::Empty);
    }
}

TEST_F(HouseAdvertsTest, NetworkBVideoWatchedToItsEndFinishesAndLoadsAgain) {
    Install(HouseAdMode::Empty, HouseAdMode::Ready);
    StepSeconds(2.1);
    ShowB();
    ASSERT_TRUE(HouseAdverts::OnScreen());
    EXPECT_EQ(HouseAdverts::OnScreen()->network, 'B');
    EXPECT_TRUE(host::AdNetworks::B().IsShowing());
    EXPECT_FALSE(host::AdNetworks::B().IsReady("moves")) << "the placement's advert is in use";
    StepSeconds(2);
    EXPECT_NEAR(HouseAdverts::SecondsLeft(), 3, 0.05);
    // Brings the total to 5.1 seconds, just past the end of the 5-second video.
    StepSeconds(3.1);
    EXPECT_TRUE(HouseAdverts::Watched());
    EXPECT_EQ(HouseAdverts::SecondsLeft(), 0);
    EXPECT_TRUE(results.empty()) << "the result comes when the player closes it";
    HouseAdverts::Close();
    EXPECT_FALSE(HouseAdverts::OnScreen());
    // The result is given a frame to arrive after the close.
    driver.Step();
    EXPECT_EQ(results, std::vector<AdVideoEnd>{AdVideoEnd::Finished});
    EXPECT_FALSE(host::AdNetworks::B().IsReady("moves"));
    StepSeconds(2.1);
    EXPECT_TRUE(host::AdNetworks::B().IsReady("moves"));
}

TEST_F(HouseAdvertsTest, NetworkBVideoClosedEarlyIsSkippedAndAFailingOneFails) {
    Install(HouseAdMode::Empty, HouseAdMode::Ready);
    StepSeconds(2.1);
    ShowB();
    StepSeconds(1);
    // One second in is earlier than the 3-second closing delay, yet the video closes: that delay
    // holds back interstitials only.
    HouseAdverts::Close();
    driver.Step();
    EXPECT_EQ(results, std::vector<AdVideoEnd>{AdVideoEnd::Skipped});

    // The second half reuses the list, so the earlier Skipped must go first.
    results.clear();
    Install(HouseAdMode::Empty, HouseAdMode::Failing);
    StepSeconds(2.1);
    ShowB();
    EXPECT_FALSE(HouseAdverts::OnScreen());
    driver.Step();
    EXPECT_EQ(results, std::vector<AdVideoEnd>{AdVideoEnd::Failed});
}

struct VideoCase {
    const char* name;
    HouseAdMode mode;
    double watchSeconds;  // how long the player watches before closing
    std::vector<std::string> notes;
};

class NetworkAVideo : public HouseAdvertsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(NetworkAVideo, ReportsEachStepOfItsLife) {
    const VideoCase& c = GetParam();
    Install(c.mode, HouseAdMode::Empty);
    video->Load("unit");
    StepSeconds(0.5);
    EXPECT_FALSE(video->IsLoaded());
    StepSeconds(0.6);
    // Called in every case, also when nothing was loaded: then neither this nor the later close
    // may add a note.
    video->Show();
    StepSeconds(c.watchSeconds);
    HouseAdverts::Close();
    driver.Step();
    EXPECT_EQ(notes, c.notes);
    EXPECT_FALSE(HouseAdverts::OnScreen());
}

// 5.1 seconds outlasts the 5-second video and earns the reward; 2 seconds does not. A failing
// video opens and closes without ever starting.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkAVideo,
    ::testing::Values(VideoCase{"WatchedToTheEnd", HouseAdMode::Ready, 5.1,
                                {"loaded", "opening", "started", "rewarded", "closed"}},
                      VideoCase{"ClosedEarly", HouseAdMode::Ready, 2, {"loaded", "opening", "started", "closed"}},
                      VideoCase{"NothingToLoad", HouseAdMode::Empty, 1, {"failedToLoad"}},
                      VideoCase{"FailsWhenShown", HouseAdMode::Failing, 1, {"loaded", "opening", "closed"}}),
    [](const ::testing::TestParamInfo<VideoCase>& p) { return std::string(p.param.name); });

TEST_F(HouseAdvertsTest, AnInterstitialClosesOnlyAfterItsDelay) {
    Install(HouseAdMode::Ready, HouseAdMode::Empty);
    auto interstitial = host::AdNetworks::A().MakeInterstitial("unit");
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Load();
    StepSeconds(1.1);
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded());
    ASSERT_TRUE(HouseAdverts::OnScreen());
    EXPECT_EQ(HouseAdverts::OnScreen()->kind, host::HouseAdKind::Interstitial);
    StepSeconds(2);
    EXPECT_FALSE(HouseAdverts::CanClose());
    // Only 2 of the 3 seconds have passed, so this close must change nothing.
    HouseAdverts::Close();
    EXPECT_TRUE(HouseAdverts::OnScreen());
    StepSeconds(1.1);
    EXPECT_TRUE(HouseAdverts::CanClose());
    HouseAdverts::Close();
    EXPECT_FALSE(HouseAdverts::OnScreen());
}

TEST_F(HouseAdvertsTest, OneAdvertAtATime) {
    Install(HouseAdMode::Ready, HouseAdMode::Ready);
    video->Load("unit");
    // Long enough for both networks, as A needs 1 second and B needs 2.
    StepSeconds(2.1);
    ShowB();
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    EXPECT_TRUE(video->IsLoaded()) << "network A's video waits while B's is on the screen";
    EXPECT_EQ(HouseAdverts::OnScreen()->network, 'B');
}

// An advert on the screen goes with the networks that show it: once they are taken away, or
// the built-in ones are installed anew, none is on the screen.
TEST_F(HouseAdvertsTest, TheAdvertOnTheScreenGoesWithItsNetworks) {
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const std::vector<Case> cases{
        {"networks taken away",
         [this] {
             // The fixture's own shared pointer is dropped too, so it does not keep the old video
             // alive.
             video.reset();
             host::AdNetworks::Install(nullptr, nullptr);
         }},
        {"installed anew", [this] { Install(HouseAdMode::Empty, HouseAdMode::Ready); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(HouseAdMode::Empty, HouseAdMode::Ready);
        StepSeconds(2.1);
        ShowB();
        ASSERT_TRUE(HouseAdverts::OnScreen());
        c.replace();
        EXPECT_FALSE(HouseAdverts::OnScreen());
        EXPECT_FALSE(HouseAdverts::Watched());
    }
}

TEST(MainThread, RunsPostedWorkAtTheNextFrameInDueOrder) {
    host::Scene::Clear();
    host::Clock::Reset();
    std::vector<int> ran;
    // Posted first but due last, so running in posting order would put 3 at the front.
    host::MainThread::PostAfter(0.5, [&] { ran.push_back(3); });
    host::MainThread::Post([&] { ran.push_back(1); });
    std::thread other([&] { host::MainThread::Post([&] { ran.push_back(2); }); });
    // Joining before the first step fixes the order of 1 and 2 and guarantees that the second post
    // is already queued.
    other.join();
    EXPECT_TRUE(ran.empty());
    host::FrameDriver driver;
    driver.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // 31 frames in all, about 0.517 seconds, which is past the 0.5 due time.
    driver.StepFrames(30);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    host::MainThread::Post([&] { ran.push_back(4); });
    host::Scene::Clear();
    EXPECT_EQ(host::MainThread::Pending(), 0) << "a new world drops what the old one posted";
}

// A frame looks only at the earliest due time of what waits: each post must bring it forward,
// and each run must leave the next one in place.
TEST(MainThread, WorkPostedBehindALaterOneIsNotHeldBack) {
    host::Scene::Clear();
    host::Clock::Reset();
    host::FrameDriver driver;  // 1/60 s a frame
    std::vector<std::pair<int, long>> ran;  // what ran at which frame
    long frame = 0;
    auto step = [&](long frames) {
        for (long k = 0; k < frames; ++k) {
            // Counted before the step, so posted work records the number of the frame it runs in.
            ++frame;
            driver.Step();
        }
    };
    host::MainThread::PostAfter(1.0, [&] { ran.push_back({1, frame}); });
    step(3);
    host::MainThread::Post([&] { ran.push_back({2, frame}); });
    host::MainThread::PostAfter(0.25, [&] { ran.push_back({3, frame}); });  // left waiting behind the first
    step(100);
    // The plain post comes after frame 3 and runs in frame 4. The 0.25 delay starts at 3/60, so it
    // is due at 18/60, frame 18. The first post is due at 1 second, frame 60.
    EXPECT_EQ(ran, (std::vector<std::pair<int, long>>{{2, 4}, {3, 18}, {1, 60}}));
    host::Scene::Clear();
    host::MainThread::Post([&] { ran.push_back({4, frame}); });
    step(1);
    // If the clear left a stale due time behind, the new post could be held back and the last
    // entry would still be {1, 60}.
    EXPECT_EQ(ran.back(), (std::pair<int, long>{4, frame})) << "after a clear";
}

}  // namespace
