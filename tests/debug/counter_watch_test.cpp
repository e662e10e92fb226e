#include <string>
#include <vector>

#include "../support/input_board_fixture.h"
#include "debug/counter_watch.h"
#include "host/log.h"

namespace {

// The watch on the small input board: a share of a counter that nothing gives back is
// reported once, with the chip and its cell; a board in motion is never reported.
class CounterWatchTest : public InputBoardFixture {
public:
    void SetUp() override {
        InputBoardFixture::SetUp();
        previous = host::Log::SetSink([this](host::LogLevel, std::string_view m) { logged.emplace_back(m); });
        watch = host::SceneObject::Create("CounterWatch")->AddBehaviour<CounterWatch>();
        watch->patience = 1.0f;
    }
    void TearDown() override {
        host::Log::SetSink(previous);
        InputBoardFixture::TearDown();
    }
    void StepSeconds(float s) { Step(static_cast<int>(s * 60)); }

    CounterWatch* watch = nullptr;
    std::vector<std::string> logged;
    host::Log::Sink previous;
};

TEST_F(CounterWatchTest, AChipThatKeepsItsShareIsReportedOnceWithItsCell) {
    Chip* chip = ChipAt(1, 0);
    // A destruction that began while the chip still counted as moving, and never gave back.
    chip->move = true;
    chip->gravityEpoch = session->counterEpoch;
    chip->destroing = true;
    session->SetGravity(1);
    EXPECT_EQ(CounterWatch::MovingChips(), 0);  // a chip on its way out moves towards no cell
    StepSeconds(3);
    ASSERT_EQ(watch->reports, 1);
    ASSERT_EQ(logged.size(), 1u);
    for (const char* part : {"gravity 1", "SimpleChip id 1", "being destroyed", "in cell (1, 0)"})
        EXPECT_NE(logged[0].find(part), std::string::npos) << part << " in " << logged[0];
}

TEST_F(CounterWatchTest, AShareWithoutAHolderIsNamedAsSuch) {
    session->matching = 1;
    session->SetGravity(2);
    StepSeconds(2);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("matching 1: no destruction under way (1 share(s) without a holder)"), std::string::npos)
        << logged[0];
    EXPECT_NE(logged[0].find("gravity 2: no moving chip (2 share(s) without a chip)"), std::string::npos) << logged[0];
    session->matching = 0;
    session->SetGravity(0);
}

TEST_F(CounterWatchTest, AFallingChipIsNoLeak) {
    // Lift a chip above its cell: it falls back, holding gravity while it moves.
    Chip* chip = ChipAt(2, 2);
    chip->sceneObject()->SetPosition(CellPos(2, 2) + host::Vector3{0, 3, 0});
    StepSeconds(4);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_EQ(watch->reports, 0);
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(CounterWatch::Holders().empty());
}

}  // namespace
