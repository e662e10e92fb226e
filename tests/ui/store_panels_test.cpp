/*
 * Checks the booster list, the item mask and the store with its rewarded video. The first tests
 * build small object trees by hand and look at the active flags straight after the call, without
 * running frames. The StorePanels tests use the whole game screen: they press buttons by name,
 * start levels from test data and read the page and the reachable buttons. LevelProfile::main and
 * the advert networks are shared by all tests, so each fixture that sets them clears them in its
 * TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/game_run.h"
#include "../support/scene_fixture.h"
#include "../support/ui_fixture.h"
#include "core/level_file.h"
#include "host/ad_networks.h"
#include "host/house_adverts.h"
#include "host/ui/text_widget.h"
#include "input/scripted_input.h"
#include "session/session_assistant.h"
#include "ui/booster_button.h"
#include "ui/booster_list.h"
#include "ui/item_mask.h"

namespace {

// --- The booster list, on its own ---------------------------------------------------------

struct ListCase {
    const char* name;
    std::optional<Limitation> level;  // none: no level is current
    std::vector<bool> shown;          // the children: Moves and Time, Moves only, an empty mask
};

class BoosterListShows : public scene_test::HostFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    BoosterListShows() : HostFixture(1) {}
    void TearDown() override {
        HostFixture::TearDown();
        // The current level is static. Unless it is cleared, the case without a level would find
        // the one an earlier case had set.
        LevelProfile::main = nullptr;
    }
};

TEST_P(BoosterListShows, OnlyTheButtonsThatFitTheLevelsLimit) {
    const ListCase& c = GetParam();
    if (c.level) {
        LevelProfile::main = std::make_shared<LevelProfile>();
        LevelProfile::main->limitation = *c.level;
    }
    host::SceneObject* list = host::SceneObject::Create("Boosters");
    // The children and their masks must be in place before the list wakes, since it sorts them out
    // on activation.
    list->SetActive(false);
    // In the order of ListCase::shown, which is compared by index below.
    const std::vector<std::vector<Limitation>> masks{{Limitation::Moves, Limitation::Time}, {Limitation::Moves}, {}};
    std::vector<host::SceneObject*> children;
    for (const auto& mask : masks) {
        host::SceneObject* child = host::SceneObject::Create("Booster");
        child->SetParent(list, false);
        child->AddBehaviour<BoosterButton>()->limitationMask = mask;
        children.push_back(child);
    }
    list->AddBehaviour<BoosterList>();
    list->SetActive(true);
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->activeFlag(), c.shown[i]) << "child " << i;
    // A pair is kept for each child, also for the one with an empty mask and also when no level is
    // current.
    EXPECT_EQ(list->GetBehaviour<BoosterList>()->limitationPairs.size(), 3u);
}

// For a Moves level the masks {Moves, Time} and {Moves} contain the limit and the empty one does
// not, which gives true, true, false. For Time just the first mask fits.
INSTANTIATE_TEST_SUITE_P(Cases, BoosterListShows,
                         ::testing::Values(ListCase{"MovesLevel", Limitation::Moves, {true, true, false}},
                                           ListCase{"TimeLevel", Limitation::Time, {true, false, false}},
                                           // Nothing is changed without a level.
                                           ListCase{"NoLevel", std::nullopt, {true, true, true}}),
                         [](const ::testing::TestParamInfo<ListCase>& p) { return std::string(p.param.name); });

TEST(ItemMaskTest, ShowsAndHidesItsDirectChildrenOnly) {
    // This test has no fixture, so it clears the scene itself before and after.
    host::Scene::Clear();
    host::SceneObject* mask = host::SceneObject::Create("Mask");
    auto* m = mask->AddBehaviour<ItemMask>();
    host::SceneObject* child = host::SceneObject::Create("Child");
    child->SetParent(mask, false);
    host::SceneObject* grandchild = host::SceneObject::Create("Grandchild");
    grandchild->SetParent(child, false);
    m->SetVisible(false);
    EXPECT_FALSE(child->activeFlag());
    // This is the grandchild's own flag, which stays set although its hidden parent keeps it off
    // the screen.
    EXPECT_TRUE(grandchild->activeFlag());
    m->SetVisible(true);
    EXPECT_TRUE(child->activeFlag());
    host::Scene::Clear();
}

// --- On the game screen -------------------------------------------------------------------

class StorePanels : public ui_test::GameUiFixture {
protected:
    void TearDown() override {
        GameUiFixture::TearDown();
        // Removed after the game screen is gone, so that a video made ready by one test is not on
        // offer in the next.
        host::AdNetworks::Install(nullptr, nullptr);
    }
    // Network B with a video ready at once.
    void VideoReady() {
        host::HouseAdSettings s;
        s.b = {host::HouseAdMode::Ready, 0};
        s.videoSeconds = 2;
        host::HouseAdverts::Install(s);
    }
    // Gives "(none)" when the pack, its price object or the text widget is not found, so a missing
    // piece shows up as a text mismatch and not as a null access.
    std::string PriceOf(const char* pack) {
        host::SceneObject* go = UIServer::main->sceneObject()->FindChild(pack);
        host::SceneObject* price = go ? go->FindChild("Price") : nullptr;
        auto* t = price ? price->GetBehaviour<host::TextWidget>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Starts the test level `name` on the board, as its popup's play button does.
    void StartLevel(const std::string& name) {
        LevelFileResult level = LoadLevelFile(game_run::testData / "levels" / (name + ".json"));
        // A failed ASSERT leaves just this helper, which is why it returns void; the calling test
        // goes on.
        ASSERT_TRUE(level.Ok());
        // StartCurrentLevel takes no argument, so the profile must be the current one before the
        // call.
        LevelProfile::main = level.profile;
        StartCurrentLevel();
        Settle();
    }
};

TEST_F(StorePanels, PacksShowTheirPriceAndAPurchaseWithoutAVideoDoesNothing) {
    ASSERT_TRUE(Press("Store"));
    ASSERT_EQ(Page(), "Store");
    EXPECT_EQ(PriceOf("MovesPack"), "-$");
    EXPECT_EQ(PriceOf("SupportPack"), "-$");
    // The press itself succeeds, but with no video ready no advert opens and the store page stays.
    ASSERT_TRUE(Press("BuyMoves"));
    EXPECT_FALSE(host::HouseAdverts::OnScreen());
    EXPECT_EQ(Page(), "Store");
    VideoReady();
    ASSERT_TRUE(Press("BuySupport"));
    ASSERT_TRUE(host::HouseAdverts::OnScreen());
    EXPECT_EQ(Buttons(), std::vector<std::string>{"AdClose"}) << "the advert covers the store";
}

TEST_F(StorePanels, ATimedLevelShowsOnlyTheBoostersForTime) {
    StartLevel("end_time");
    ASSERT_EQ(Page(), "Field");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Pause", "CutBooster"}));
}

// The back key closes the advert over the offer, not the offer under it.
TEST_F(StorePanels, EscapeClosesTheVideoAndLeavesTheOffer) {
    VideoReady();
    StartLevel("end_jelly_far");
    // The swap is sent once the session is ready to take a move; the level is still settling
    // before that.
    ASSERT_TRUE(driver.StepUntil([] { return SessionAssistant::main->CanIWait(); }, 5));
    // This swap uses up the moves, which brings up the offer of a video for more.
    ASSERT_TRUE(ScriptedInput::Swap(driver, 3, 0, Side::Left));
    ASSERT_TRUE(WaitPage("NoMoreMoves"));
    ASSERT_TRUE(Press("Video"));
    ASSERT_TRUE(host::HouseAdverts::OnScreen());
    Escape();
    EXPECT_FALSE(host::HouseAdverts::OnScreen());
    EXPECT_EQ(Page(), "NoMoreMoves");
    // Closing the video early earns nothing: the session still waits and the moves stay at 0.
    EXPECT_TRUE(SessionAssistant::main->wait);
    EXPECT_EQ(SessionAssistant::main->movesCount, 0);
}

}  // namespace
