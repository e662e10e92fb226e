/*
 * Feeds made-up frame times to the frame meter and reads the averages, the slowest frame and the
 * count of updated behaviours back from the debug panel.
 */
#include <gtest/gtest.h>

#include "debug/debug_panel.h"
#include "debug/frame_meter.h"
#include "host/object.h"

namespace {

class FrameMeterTest : public ::testing::Test {
protected:
    void SetUp() override { DebugPanel::Reset(); }
    void TearDown() override { DebugPanel::Reset(); }
};

TEST_F(FrameMeterTest, PublishesAveragesOncePerFigureAndTheUpdatedCountEveryFrame) {
    FrameMeter meter;
    // Stops one frame short of a full figure, so no average may be published yet.
    for (std::size_t i = 1; i < FrameMeter::kFramesPerFigure; ++i) meter.Add(0.001, 0.004);
    EXPECT_EQ(DebugPanel::Get("Frame", "Logic"), "");
    EXPECT_EQ(DebugPanel::Get("Frame", "Behaviours updated"), std::to_string(host::Scene::UpdatedLastFrame()));
    meter.Add(0.031, 0.004);  // one slow frame among thirty
    // 29 frames of 1 ms and one of 31 ms make 60 ms, and 60 / 30 = 2 ms.
    EXPECT_EQ(DebugPanel::Get("Frame", "Logic"), "2.000 ms");
    EXPECT_EQ(DebugPanel::Get("Frame", "Logic, slowest"), "31.000 ms");
    EXPECT_EQ(DebugPanel::Get("Frame", "Drawing"), "4.000 ms");
}

}  // namespace
