/*
 * Taps chips while the cut booster is shown and checks what leaves the board, what is counted and
 * when control returns to the player. Each test draws a board, shows the booster, waits for the
 * board to be quiet, and taps a cell through the scripted pointer. A successful cut holds animate
 * while the chip flies and ends by asking for the page "Field", which the tests use as the sign
 * that it is over. Swap input is off for as long as the booster is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/targets_fixture.h"
#include "board/block.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/point_query.h"
#include "host/screen.h"
#include "input/booster_cut.h"
#include "input/control_assistant.h"
#include "input/scripted_input.h"

namespace {

// A quiet board with a camera, the swap input and the cut booster's object, hidden; chips can
// be tapped.
class BoosterCutTest : public targets_test::TargetsFixture {
protected:
    void SetUp() override {
        TargetsFixture::SetUp();
        host::Input::Reset();
        host::Screen::SetSize(720, 1280);
        // Hit areas go onto the content entries before a test calls Draw, so that the chips drawn
        // afterwards can be found under the pointer.
        for (auto& [key, t] : content->content)
            if (t && t->GetBehaviour<Chip>()) t->AddBehaviour<host::HitArea>()->size = {0.7f, 0.7f};
        host::SceneObject* cam = host::SceneObject::Create("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddBehaviour<host::Camera>();
        camera->orthographicSize = 5;
        control = host::SceneObject::Create("Control")->AddBehaviour<ControlAssistant>();
        control->controlCamera = camera;
        booster = host::SceneObject::Create("Booster");
        booster->AddBehaviour<BoosterCut>();
        // Hidden at first, because showing it is what starts the booster, and the board has to be
        // drawn by then.
        booster->SetActive(false);
        ui->currentPage = "Field";
    }

    void TearDown() override {
        TargetsFixture::TearDown();
        // Input and screen are global, so a pointer or size left over here would reach the next
        // test.
        host::Input::Reset();
        host::Screen::Reset();
    }

    // Shows the booster, as its button does.
    void PickBooster() {
        // The page has to move away from the "Field" of SetUp; otherwise CutDone would succeed at
        // once without any cut.
        ui->currentPage = "Booster";
        booster->SetActive(true);
    }
    // The result only says that the gesture could be played, not that the booster acted on it.
    bool Tap(int x, int y) {
        return ScriptedInput::Tap([this] { Step(); }, x, y);
    }
    // Steps until the cut is over: the page manager was asked for "Field".
    bool CutDone() {
        return StepUntil([this] { return Page() == "Field"; }, 5);
    }

    host::Camera* camera = nullptr;
    ControlAssistant* control = nullptr;
    host::SceneObject* booster = nullptr;
};

TEST_F(BoosterCutTest, TheTappedChipLeavesTheBoardAndItsCellTakesTheHits) {
    //   y=1:  3 S 4     the stone beside the cut chip goes with it
    //   y=0:  # 1 2     a one-hit block at (0, 0); jelly under the 1
    extra = [this](LevelProfile& p) {
        p.block[At(0, 0)] = 1;
        p.jelly[At(1, 0)] = 1;
    };
    Draw({"3S4", "_12"}, true);
    ASSERT_NE(fa->GetBlock(0, 0), nullptr);
    ASSERT_NE(fa->GetJelly(1, 0), nullptr);
    session->countOfEachTargetCount = {5, 5, 5, 5, 5, 5};
    const int events = session->eventCount;
    Chip* cut = ChipAt(1, 0);
    const host::Vector3 start = cut->sceneObject()->position();

    PickBooster();
    EXPECT_FALSE(control->enabled()) << "no swaps while the booster is up";
    // The booster accepts a tap only after a tenth of a second of quiet, so 0.2 s is enough.
    StepSeconds(0.2);
    ASSERT_TRUE(Tap(1, 0));
    EXPECT_EQ(session->animate, 1) << "the board waits while the chip flies";
    EXPECT_EQ(session->eventCount, events + 1);
    // The jelly takes its hit at the tap, while the chip above it is still flying.
    EXPECT_EQ(fa->GetJelly(1, 0), nullptr);
    StepSeconds(0.5);
    ASSERT_NE(ChipAt(1, 0), nullptr) << "the chip flies for a second before it goes";
    // The chip still belongs to its cell during the flight although its object has left the cell's
    // position.
    EXPECT_NE(ChipAt(1, 0)->sceneObject()->position().y, start.y);

    ASSERT_TRUE(CutDone());
    Step();
    EXPECT_EQ(ChipAt(1, 0), nullptr);
    EXPECT_EQ(session->animate, 0);
    // The cut chip has colour 1, so only entry 1 drops, from 5 to 4; entry 2, the colour of its
    // right neighbour, stays.
    EXPECT_EQ(session->countOfEachTargetCount[1], 4);
    EXPECT_EQ(session->countOfEachTargetCount[2], 5);
    EXPECT_EQ(session->score, 0) << "a cut scores nothing";
    // The hits on the neighbours may need longer than the cut itself, so the board settles before
    // they are checked.
    Settle();
    EXPECT_EQ(fa->GetBlock(0, 0), nullptr) << "the neighbouring block took its hit";
    EXPECT_EQ(ChipAt(1, 1), nullptr) << "the stone beside it was destroyed";
    EXPECT_NE(ChipAt(0, 1), nullptr);
    // Ordinary chips next to the cut are spared; of the neighbours only the block and the stone
    // are hit.
    EXPECT_NE(ChipAt(2, 0), nullptr);

    booster->SetActive(false);  // the board page hides the booster
    EXPECT_TRUE(control->enabled());
}

struct KindCase {
    const char* name;
    char code;         // the chip tapped, as Draw writes it
    bool cut;          // whether it leaves the board
    int colourCount;   // countOfEachTargetCount[0] afterwards (it starts at 3)
};

class CutKinds : public BoosterCutTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CutKinds, WhatACutTakesAndCounts) {
    const KindCase& c = GetParam();
    // No other chip in the drawing is written as 0, so entry 0 can change only through the tapped
    // one.
    const std::string row = std::string("3") + c.code + "4";
    Draw({"545", row}, true);
    session->countOfEachTargetCount = {3, 3, 3, 3, 3, 3};
    PickBooster();
    StepSeconds(0.2);
    ASSERT_TRUE(Tap(1, 0));
    // A fixed wait instead of CutDone, because the sugar drop is refused and "Field" would not be
    // asked for. 1.5 s covers the one-second flight.
    StepSeconds(1.5);
    EXPECT_EQ(ChipAt(1, 0) == nullptr, c.cut);
    EXPECT_EQ(session->countOfEachTargetCount[0], c.colourCount);
    EXPECT_EQ(session->score, 0);
    // Nothing else went: a cut power-up does not go off.
    EXPECT_NE(ChipAt(0, 0), nullptr);
    EXPECT_NE(ChipAt(2, 0), nullptr);
    EXPECT_NE(ChipAt(1, 1), nullptr);
    // When the cut is refused the booster stays up and waits for another tap.
    EXPECT_EQ(Page() == "Field", c.cut);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutKinds,
                         ::testing::Values(KindCase{"ColourChip", '0', true, 2}, KindCase{"Stone", 'S', true, 3},
                                           KindCase{"AreaBomb", 'a', true, 2},
                                           // The level needs every sugar drop brought down.
                                           KindCase{"SugarDropIsKept", 'U', false, 3}),
                         [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST_F(BoosterCutTest, ATapBeforeTheBoardIsQuietOrOnNothingIsForgotten) {
    Draw({"012", "345"}, true);
    // Set by hand with nothing really falling, so the board stays unquiet until the test clears
    // it.
    session->gravity = 1;  // something still falls
    PickBooster();
    ASSERT_TRUE(Tap(0, 0));
    StepSeconds(0.5);
    EXPECT_NE(ChipAt(0, 0), nullptr);
    session->gravity = 0;
    // Half of the required tenth, so the next tap still comes too early.
    StepSeconds(0.05);
    // Quiet, but not yet for a tenth of a second.
    ASSERT_TRUE(Tap(0, 0));
    // Enough for a whole flight, so a tap that had been stored and carried out later would have
    // removed the chip.
    StepSeconds(1.5);
    EXPECT_NE(ChipAt(0, 0), nullptr) << "taps before the quiet tenth are not remembered";
    RemoveChip(2, 1);
    ASSERT_TRUE(Tap(2, 1));
    StepSeconds(1.5);
    EXPECT_EQ(Page(), "Booster") << "a tap on an empty cell leaves the booster waiting";
    // After three fruitless taps the booster must still work, which shows that none of them used
    // it up.
    ASSERT_TRUE(Tap(1, 1));
    ASSERT_TRUE(CutDone());
}

TEST_F(BoosterCutTest, HidingTheBoosterBeforeATapCutsNothing) {
    Draw({"012", "345"}, true);
    PickBooster();
    StepSeconds(0.3);
    booster->SetActive(false);
    EXPECT_TRUE(control->enabled());
    // The tap itself succeeds as a gesture; with the booster hidden it is just a press on the
    // board.
    ASSERT_TRUE(Tap(0, 0));
    StepSeconds(1.5);
    EXPECT_NE(ChipAt(0, 0), nullptr);
}

TEST_F(BoosterCutTest, HidingTheBoosterMidFlightStillFinishesTheCut) {
    Draw({"012", "345"}, true);
    session->countOfEachTargetCount = {3, 3, 3, 3, 3, 3};
    PickBooster();
    StepSeconds(0.2);
    ASSERT_TRUE(Tap(0, 1));
    // Less than a third of the one-second flight, so the chip is still in the air when the booster
    // goes.
    StepSeconds(0.3);
    booster->SetActive(false);
    Step();
    EXPECT_EQ(session->animate, 0) << "the board is not left waiting for a chip that no longer flies";
    // The chip goes at once, not after the rest of its flight, and it is counted as in a normal
    // cut: the top left chip is a 0, so entry 0 drops from 3 to 2.
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(session->countOfEachTargetCount[0], 2);
    EXPECT_TRUE(Settle(2));
}

}  // namespace
