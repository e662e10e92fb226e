#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "debug/debug_panel.h"
#include "host/log.h"
#include "host/object.h"

namespace {

class DebugPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugPanel::Reset();
        // Whatever reaches the log's own sink is collected here instead of stderr.
        host::Log::SetSink([this](host::LogLevel, std::string_view text) { passedOn.emplace_back(text); });
    }
    void TearDown() override {
        DebugPanel::Reset();
        host::Log::SetSink(nullptr);
    }
    std::vector<std::string> passedOn;
};

TEST_F(DebugPanelTest, KeepsTheLastValueOfEachNameByCategory) {
    DebugPanel::Log("Session", "Animate", 1);
    DebugPanel::Log("Session", "Animate", 0);
    DebugPanel::Log("Session", "IsPlaying", true);
    DebugPanel::Log("Board", "Animate", 2.5f);
    EXPECT_EQ(DebugPanel::Get("Session", "Animate"), "0");
    EXPECT_EQ(DebugPanel::Get("Session", "IsPlaying"), "true");
    EXPECT_EQ(DebugPanel::Get("Board", "Animate"), "2.5");
    EXPECT_EQ(DebugPanel::Get("Board", "Missing"), "");
    EXPECT_EQ(DebugPanel::Values().size(), 2u);
}

TEST_F(DebugPanelTest, ALockedPanelKeepsItsValues) {
    DebugPanel::Log("Session", "Gravity", 3);
    DebugPanel::SetLocked(true);
    DebugPanel::Log("Session", "Gravity", 0);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "3");
    DebugPanel::SetLocked(false);
    DebugPanel::Log("Session", "Gravity", 0);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "0");
}

// Where nothing draws, nothing is written to the panel; a value published again once it is
// seen shows, though the feed published the same while unseen.
TEST_F(DebugPanelTest, WhereNothingDrawsNothingIsWritten) {
    DebugPanel::Feed gravity("Session", "Gravity");
    DebugPanel::Feed playing("Session", "IsPlaying");
    host::Scene::SetUnseen(true);
    gravity.Publish(-12);
    playing.Publish(true);
    DebugPanel::Log("Session", "Animate", 1);
    host::Scene::SetUnseen(false);
    EXPECT_TRUE(DebugPanel::Values().empty());
    gravity.Publish(-12);
    playing.Publish(true);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "-12");
    EXPECT_EQ(DebugPanel::Get("Session", "IsPlaying"), "true");
}

// A feed must leave the panel as Log would, whatever happened to the value since its last write.
TEST_F(DebugPanelTest, AFeedShowsWhatLogWouldHaveShown) {
    DebugPanel::Feed gravity("Session", "Gravity");
    DebugPanel::Feed playing("Session", "IsPlaying");
    gravity.Publish(-12);
    playing.Publish(true);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "-12");
    EXPECT_EQ(DebugPanel::Get("Session", "IsPlaying"), "true");

    // Someone else wrote the same name: the same number published again puts it back.
    DebugPanel::Log("Session", "Gravity", "other");
    gravity.Publish(-12);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "-12");

    // The overlay forgot every value: the next publish brings it back.
    DebugPanel::Clear();
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "");
    gravity.Publish(-12);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "-12");
    DebugPanel::Reset();
    playing.Publish(true);
    EXPECT_EQ(DebugPanel::Get("Session", "IsPlaying"), "true");

    // Locked: nothing changes, not even a value met for the first time.
    DebugPanel::SetLocked(true);
    playing.Publish(false);
    gravity.Publish(7);
    EXPECT_EQ(DebugPanel::Get("Session", "IsPlaying"), "true");
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "");
    DebugPanel::SetLocked(false);
    gravity.Publish(2147483648LL);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "2147483648");
}

// The ways a shown text can change between two publishes of the same value.
struct Meddling {
    const char* name;
    std::function<void()> meddle;
};

std::vector<Meddling> WaysTheTextChanges() {
    return {
        {"written by Log", [] { DebugPanel::Log("Session", "Gravity", "other"); }},
        {"written as a number by Log", [] { DebugPanel::Log("Session", "Gravity", 9); }},
        {"forgotten", [] { DebugPanel::Clear(); }},
        {"panel reset", [] { DebugPanel::Reset(); }},
        {"another feed of the same name", [] { DebugPanel::Feed("Session", "Gravity").Publish(true); }},
    };
}

// A feed that publishes the value it published last leaves the panel alone only while nothing
// else touched it: each way the text can change in between must be put right by the same value.
TEST_F(DebugPanelTest, TheSameValueAgainRepairsWhateverChangedSince) {
    const std::vector<Meddling> cases = WaysTheTextChanges();
    DebugPanel::Feed gravity("Session", "Gravity");
    DebugPanel::Feed flag("Session", "Flag");
    for (const Meddling& c : cases) {
        SCOPED_TRACE(c.name);
        gravity.Publish(5);
        flag.Publish(false);
        c.meddle();
        gravity.Publish(5);
        EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "5");
        flag.Publish(false);
        EXPECT_EQ(DebugPanel::Get("Session", "Flag"), "false");
    }
    // A value first published while locked is not taken as shown once unlocked.
    DebugPanel::Reset();
    DebugPanel::SetLocked(true);
    gravity.Publish(8);
    DebugPanel::SetLocked(false);
    gravity.Publish(8);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "8");
    // One and true read differently.
    gravity.Publish(1);
    gravity.Publish(true);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "true");
    gravity.Publish(1);
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "1");
}

// A group of feeds that publishes the numbers it published last looks no further, but only
// while nothing touched the panel: each way a text can change in between is put right, and a
// changed number still shows.
TEST_F(DebugPanelTest, AGroupPublishingTheSameNumbersAgainRepairsWhateverChangedSince) {
    std::vector<Meddling> cases = WaysTheTextChanges();
    cases.push_back({"locked and unlocked", [] {
                         DebugPanel::SetLocked(true);
                         DebugPanel::SetLocked(false);
                     }});
    DebugPanel::FeedGroup<2> group({{{"Session", "Gravity"}, {"Session", "Matching"}}});
    for (const Meddling& c : cases) {
        SCOPED_TRACE(c.name);
        group.Publish({5, 6});
        group.Publish({5, 6});
        c.meddle();
        group.Publish({5, 6});
        EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "5");
        EXPECT_EQ(DebugPanel::Get("Session", "Matching"), "6");
        group.Publish({5, 7});
        EXPECT_EQ(DebugPanel::Get("Session", "Matching"), "7");
    }
    // Numbers first published while locked are not taken as shown once unlocked.
    DebugPanel::Reset();
    DebugPanel::FeedGroup<2> late({{{"Session", "Gravity"}, {"Session", "Matching"}}});
    DebugPanel::SetLocked(true);
    late.Publish({8, 9});
    DebugPanel::SetLocked(false);
    late.Publish({8, 9});
    EXPECT_EQ(DebugPanel::Get("Session", "Gravity"), "8");
    EXPECT_EQ(DebugPanel::Get("Session", "Matching"), "9");
    // Two of a group on one name: the last one's number shows, each time.
    DebugPanel::FeedGroup<2> both({{{"Session", "Twice"}, {"Session", "Twice"}}});
    for (int i = 0; i < 3; ++i) {
        both.Publish({1, 2});
        EXPECT_EQ(DebugPanel::Get("Session", "Twice"), "2") << i;
    }
}

TEST_F(DebugPanelTest, CapturesWarningsAndErrorsAndStillPassesThemOn) {
    DebugPanel::CaptureLog();
    host::Log::Info("started");
    host::Log::Warning("no rewarded video");
    host::Log::Warning("no rewarded video");
    host::Log::Error("missing template");
    ASSERT_EQ(DebugPanel::Messages().size(), 2u);
    EXPECT_EQ(DebugPanel::Messages()[0].text, "no rewarded video");
    EXPECT_EQ(DebugPanel::Messages()[0].count, 2);
    EXPECT_EQ(DebugPanel::Messages()[1].level, host::LogLevel::Error);
    EXPECT_EQ(passedOn.size(), 4u);

    DebugPanel::ReleaseLog();
    host::Log::Error("after release");
    EXPECT_EQ(DebugPanel::Messages().size(), 2u);
    EXPECT_EQ(passedOn.size(), 5u) << "the log's sink is back";
}

TEST_F(DebugPanelTest, IgnoredTextsAreDroppedNowAndLater) {
    DebugPanel::CaptureLog();
    host::Log::Warning("noisy");
    DebugPanel::Ignore("noisy");
    host::Log::Warning("noisy");
    EXPECT_TRUE(DebugPanel::Messages().empty());
}

TEST_F(DebugPanelTest, CategoriesShowAndHideOneByOneOrAllAtOnce) {
    EXPECT_TRUE(DebugPanel::IsCategoryVisible("Session"));
    DebugPanel::ShowCategory("Session", false);
    EXPECT_FALSE(DebugPanel::IsCategoryVisible("Session"));
    EXPECT_TRUE(DebugPanel::IsCategoryVisible("Board"));
    DebugPanel::HideAll();
    DebugPanel::ShowCategory("Board", true);
    EXPECT_TRUE(DebugPanel::IsCategoryVisible("Board"));
    EXPECT_FALSE(DebugPanel::IsCategoryVisible("Session"));
    DebugPanel::ShowAll();
    EXPECT_TRUE(DebugPanel::IsCategoryVisible("Session"));
}

TEST_F(DebugPanelTest, ClearForgetsValuesAndMessages) {
    DebugPanel::CaptureLog();
    DebugPanel::Log("Session", "Matching", 1);
    host::Log::Error("boom");
    DebugPanel::Clear();
    EXPECT_TRUE(DebugPanel::Values().empty());
    EXPECT_TRUE(DebugPanel::Messages().empty());
}

}  // namespace
