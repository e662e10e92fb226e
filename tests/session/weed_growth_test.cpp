/*
 * Checks when weed spreads: the fixture starts the growth task on a board with one weed, and each
 * test then raises or holds session counters by hand, steps simulated time and compares the number
 * of weeds.
 */
#include <gtest/gtest.h>

#include "../support/targets_fixture.h"

using targets_test::TargetsFixture;

namespace {

class WeedGrowthTest : public TargetsFixture {
protected:
    void SetUp() override {
        TargetsFixture::SetUp();
        // Has to be set before Draw; the last string is row y = 0, so its "_" is this weed's cell.
        extra = [this](LevelProfile& p) { p.block[At(0, 0)] = 4; };
        Draw({"0123", "_123"}, true);
        ASSERT_EQ(Weed::all.size(), 1u);
        growth = Run(session->IllnessRoutine());
        StepSeconds(1.5);
    }
    std::size_t Weeds() const { return Weed::all.size(); }
    // A swap that stood, as the swap animation counts it.
    void Swap() { session->swapEvent += 1; }

    host::TaskRef growth;
};

TEST_F(WeedGrowthTest, GrowsOnceMoreThanASecondAfterASwap) {
    StepSeconds(3);
    EXPECT_EQ(Weeds(), 1u);  // no swap, no growth

    Swap();
    StepSeconds(0.9);
    EXPECT_EQ(Weeds(), 1u);
    StepSeconds(0.6);
    EXPECT_EQ(Weeds(), 2u);

    StepSeconds(5);
    EXPECT_EQ(Weeds(), 2u);  // once per swap
}

TEST_F(WeedGrowthTest, WaitsForAQuietBoard) {
    session->matching += 1;
    Swap();
    StepSeconds(3);
    EXPECT_EQ(Weeds(), 1u);
    session->matching -= 1;
    // Shorter than the one-second delay, so growth here shows that the delay already ran out while
    // `matching` was up.
    StepSeconds(0.5);
    EXPECT_EQ(Weeds(), 2u);
}

TEST_F(WeedGrowthTest, NoGrowthAfterASwapThatDestroyedAWeed) {
    Swap();
    StepSeconds(0.5);
    // Set 0.5 s after the swap, before growth falls due; the next Swap() moves `swapEvent` past
    // this mark, so weed grows again.
    Weed::lastSwapWithCrush = session->swapEvent;  // a weed hit in this swap
    StepSeconds(3);
    EXPECT_EQ(Weeds(), 1u);

    Swap();
    StepSeconds(1.5);
    EXPECT_EQ(Weeds(), 2u);
}

TEST_F(WeedGrowthTest, EndsForGoodWhenNoWeedIsLeft) {
    ASSERT_TRUE(growth.IsRunning());
    session->EventCounter();
    Weed::all.front()->BlockCrush();
    StepSeconds(0.2);
    ASSERT_TRUE(Weed::all.empty());
    Swap();
    StepSeconds(2);
    EXPECT_FALSE(growth.IsRunning());
}

}  // namespace
