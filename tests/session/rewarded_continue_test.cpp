/*
 * Checks what happens when a moves level runs out: the player may watch a rewarded video for more
 * moves, or go on and lose. OutOfMoves installs the two networks and the advert manager, starts
 * the session's moves routine and takes away its last move. The tests then step the clock until
 * the routine shows the NoMoreMoves page or sets limitationRoutineIsOver. While the page is up,
 * session->wait holds the routine back; a finished video or Continue releases it. Networks, log
 * sink and advert state are shared between tests, so SetUp and TearDown reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/targets_fixture.h"
#include "ads/ad_manager.h"
#include "host/house_adverts.h"
#include "host/log.h"

namespace {

using host::HouseAdMode;
using host::HouseAdverts;

// A moves level whose last move has been made with its target open, over the built-in advert
// networks, with the page manager hearing the reward as the game's does.
class RewardedContinueTest : public targets_test::TargetsFixture {
protected:
    // Video length in seconds. Tests that watch to the end step 0.2 beyond it, to 3.2 seconds,
    // before they close the advert.
    static constexpr float video = 3;

    void SetUp() override {
        TargetsFixture::SetUp();
        AdManager::ResetForNewGame();
        host::Log::SetSink([this](host::LogLevel, std::string_view text) { log.emplace_back(text); });
    }

    void TearDown() override {
        TargetsFixture::TearDown();
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        // Doing it after the base TearDown keeps lines logged there going to a live object.
        host::Log::SetSink(nullptr);
        host::AdNetworks::Install(nullptr, nullptr);
        AdManager::ResetForNewGame();
    }

    // Networks A and B as given, the advert manager, and the moves running out.
    void OutOfMoves(HouseAdMode a, HouseAdMode b, bool preloadA = false) {
        host::HouseAdSettings s;
        s.a = {a, 0.5f};
        s.b = {b, 0.5f};
        s.videoSeconds = video;
        HouseAdverts::Install(s);
        ads = host::SceneObject::Create("Ads")->AddBehaviour<AdManager>();
        ads->NetworkARewardedId = "moves-a";
        ads->NetworkBRewardedId = "moves-b";
        Draw({"0123"}, true);
        // Network A loads only when asked: asking once early lets its video be ready in time.
        if (preloadA) ads->IsRewardedReady();
        profile->limitation = Limitation::Moves;
        // The routine runs for a second with one move left, then the count drops to 0 under it. No
        // frame follows here, so a test can still change the session before the routine sees the
        // 0.
        session->movesCount = 1;
        Run(session->MovesLimitation());
        StepSeconds(1);
        session->movesCount = 0;
    }

    bool Over() const { return session->limitationRoutineIsOver; }
    bool Offered() { return StepUntil([this] { return Page() == "NoMoreMoves"; }, 5); }

    AdManager* ads = nullptr;
    std::vector<std::string> log;
};

// Network B's video, or network A's when B has none.
class WatchedVideo : public RewardedContinueTest, public ::testing::WithParamInterface<char> {};

TEST_P(WatchedVideo, GivesFiveMovesAndThePlayGoesOn) {
    const bool networkA = GetParam() == 'A';
    // The other network is Empty in each run, so the video can come only from the one named by the
    // parameter.
    if (networkA) OutOfMoves(HouseAdMode::Ready, HouseAdMode::Empty, true);
    else OutOfMoves(HouseAdMode::Empty, HouseAdMode::Ready);
    ASSERT_TRUE(Offered());
    EXPECT_TRUE(session->wait);
    ui->ShowRewardedAd();
    ASSERT_TRUE(HouseAdverts::OnScreen());
    EXPECT_EQ(HouseAdverts::OnScreen()->network, GetParam());
    StepSeconds(video + 0.2);
    HouseAdverts::Close();
    StepSeconds(0.1);
    EXPECT_EQ(session->movesCount, 5);
    EXPECT_EQ(Page(), "Field");
    EXPECT_FALSE(session->wait);
    EXPECT_TRUE(ads->RewardedAdShowed);
    // Gives a routine that had already decided to end the time to do so. The count staying at 5
    // also shows that the reward was paid once.
    StepSeconds(3);
    EXPECT_FALSE(Over()) << "the level goes on with its new moves";
    EXPECT_EQ(session->movesCount, 5);
}

INSTANTIATE_TEST_SUITE_P(Networks, WatchedVideo, ::testing::Values('A', 'B'),
                         [](const ::testing::TestParamInfo<char>& p) { return std::string("Network") + p.param; });

TEST_F(RewardedContinueTest, DecliningLosesTheLevel) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Ready);
    ASSERT_TRUE(Offered());
    // Continue releases the wait without adding moves, so the routine resumes with the count still
    // at 0 and ends the level.
    session->Continue();
    EXPECT_EQ(Page(), "Field");
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_TRUE(session->outOfLimit);
    EXPECT_EQ(session->movesCount, 0);
}

TEST_F(RewardedContinueTest, AVideoClosedEarlyGivesNothingAndTheOfferStays) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Ready);
    ASSERT_TRUE(Offered());
    ui->ShowRewardedAd();
    // One second of three: too short for a reward. The wait must stay set, or the routine would
    // end the level behind the open offer.
    StepSeconds(1);
    HouseAdverts::Close();
    StepSeconds(1);
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_EQ(Page(), "NoMoreMoves");
    EXPECT_TRUE(session->wait);
    EXPECT_FALSE(Over());
    EXPECT_NE(std::find(log.begin(), log.end(), "The ad was skipped before reaching the end."), log.end());

    // The player may try again once the network has a new video.
    StepSeconds(0.6);
    ui->ShowRewardedAd();
    StepSeconds(video + 0.2);
    HouseAdverts::Close();
    StepSeconds(0.1);
    // Only the second, full viewing pays: 0 + 5.
    EXPECT_EQ(session->movesCount, 5);
    EXPECT_EQ(Page(), "Field");
}

TEST_F(RewardedContinueTest, AFailingVideoGivesNothing) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Failing);
    // A Failing network still counts as having a video, so the offer appears and the failure comes
    // only on showing it.
    ASSERT_TRUE(Offered());
    ui->ShowRewardedAd();
    StepSeconds(0.5);
    EXPECT_FALSE(HouseAdverts::OnScreen());
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_EQ(Page(), "NoMoreMoves");
    EXPECT_NE(std::find(log.begin(), log.end(), "The ad failed to be shown."), log.end());
}

TEST_F(RewardedContinueTest, WithoutAVideoReadyThereIsNoOffer) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Empty);
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_NE(Page(), "NoMoreMoves");
    EXPECT_TRUE(session->outOfLimit);
}

TEST_F(RewardedContinueTest, AMetTargetEndsTheLevelWithoutAnOffer) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Ready);
    // Set before the next frame, so the routine finds the target met when it first sees that no
    // moves are left.
    session->reachedTheTarget = true;
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_NE(Page(), "NoMoreMoves");
}

TEST_F(RewardedContinueTest, ATimedLevelGetsNoOffer) {
    // OutOfMoves would start the moves routine, so the setup is done by hand. Network B is Ready,
    // so a missing offer is not for want of a video.
    host::HouseAdSettings s;
    s.b = {HouseAdMode::Ready, 0};
    HouseAdverts::Install(s);
    host::SceneObject::Create("Ads")->AddBehaviour<AdManager>();
    Draw({"0123"}, true);
    profile->limitation = Limitation::Time;
    session->timeLeft = 0.5f;
    Run(session->TimeLimitation());
    ASSERT_TRUE(StepUntil([this] { return Over(); }, 10));
    EXPECT_NE(Page(), "NoMoreMoves");
    EXPECT_TRUE(session->outOfLimit);
}

// A video finished after the level has ended adds nothing.
TEST_F(RewardedContinueTest, ARewardAfterTheLevelAddsNothing) {
    OutOfMoves(HouseAdMode::Empty, HouseAdMode::Ready);
    ASSERT_TRUE(Offered());
    ui->ShowRewardedAd();
    // The level ends while the video is on screen. The reward still arrives, but moves are added
    // only to a session that is playing.
    session->isPlaying = false;
    StepSeconds(video + 0.2);
    HouseAdverts::Close();
    StepSeconds(0.1);
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_TRUE(ads->RewardedAdShowed) << "the view is still recorded";
}

}  // namespace
