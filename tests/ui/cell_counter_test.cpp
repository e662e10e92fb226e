/*
 * Tests two counters that count either the cells of their sort in the current level profile or the
 * pieces now in the scene. Each test builds its counters through one helper and compares their
 * labels, stepping frames only where a delay matters. The current profile is static, so teardown
 * clears it; the test without a level relies on finding none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/scene_fixture.h"
#include "board/block.h"
#include "board/jelly.h"
#include "core/level_profile.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "ui/block_counter.h"
#include "ui/jelly_counter.h"

namespace {

class CellCounterTest : public scene_test::HostFixture {
protected:
    CellCounterTest() : HostFixture(1) {}

    void TearDown() override {
        HostFixture::TearDown();
        LevelProfile::main = nullptr;
    }

    template <class Counter>
    Counter* Make(bool levelTarget) {
        // The object stays inactive until IsLevelTarget is set, because activation is what fills
        // the label: the tests read it with no frame stepped in between.
        host::SceneObject* go = host::SceneObject::Create("Counter");
        go->SetActive(false);
        auto* c = go->AddBehaviour<Counter>();
        c->IsLevelTarget = levelTarget;
        go->SetActive(true);
        return c;
    }

    host::FrameDriver driver;
};

TEST_F(CellCounterTest, LevelTargetsCountTheProfileCellsOfTheirSort) {
    auto profile = std::make_shared<LevelProfile>();
    profile->jelly[0] = 1;
    profile->jelly[1] = 2;
    // Jelly values 1 and 2 count and -1 does not, so the label is 2.
    profile->jelly[2] = -1;
    profile->block[0] = 1;
    profile->block[1] = 3;
    profile->block[2] = 4;  // not a block level
    LevelProfile::main = profile;

    EXPECT_EQ(Make<JellyCounter>(true)->label, "2");
    EXPECT_EQ(Make<BlockCounter>(true)->label, "2");
}

TEST_F(CellCounterTest, ALevelTargetWithoutALevelLeavesItsLabel) {
    EXPECT_EQ(Make<JellyCounter>(true)->label, "");
    EXPECT_EQ(Make<BlockCounter>(true)->label, "");
}

TEST_F(CellCounterTest, BoardCountsFollowThePiecesAtMostEveryThreeTenthsOfASecond) {
    host::SceneObject::Create("Jelly")->AddBehaviour<Jelly>();
    host::SceneObject::Create("Block")->AddBehaviour<Block>();
    JellyCounter* jellies = Make<JellyCounter>(false);
    BlockCounter* blocks = Make<BlockCounter>(false);
    EXPECT_EQ(jellies->label, "1");
    EXPECT_EQ(blocks->label, "1");

    // This second pair arrives after the labels read 1, so an unchanged 1 at 6 frames shows the
    // delay, and 24 frames lie past 0.3 s.
    host::SceneObject::Create("Jelly")->AddBehaviour<Jelly>();
    host::SceneObject::Create("Block")->AddBehaviour<Block>();
    driver.StepFrames(6);  // 0.1 s: not yet
    EXPECT_EQ(jellies->label, "1");
    EXPECT_EQ(blocks->label, "1");
    driver.StepFrames(18);  // 0.4 s in all
    EXPECT_EQ(jellies->label, "2");
    EXPECT_EQ(blocks->label, "2");
}

}  // namespace
