#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/utils.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/clock.h"

using namespace host;

namespace {

std::vector<std::string> g_log;

// Records its destruction, to see that a stopped task's locals are destroyed.
struct Guard {
    std::string name;
    ~Guard() { g_log.push_back(name + " freed"); }
};

class Runner : public Cloneable<Runner> {
public:
    Task Steps(std::string name, int frames) {
        Guard guard{name};
        for (int i = 0; i < frames; ++i) {
            g_log.push_back(name + " step " + std::to_string(i));
            co_await NextFrame{};
        }
        g_log.push_back(name + " done");
    }
    Task Sleeper(float seconds) {
        co_await WaitSeconds{seconds};
        g_log.push_back("woke at frame " + std::to_string(Clock::frameCount()));
    }
    Task Parent() {
        g_log.push_back("parent begins");
        co_await Steps("child", 2);
        g_log.push_back("parent ends");
    }
    Task Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        g_log.clear();
        runner = SceneObject::Create("runner")->AddBehaviour<Runner>();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
    Runner* runner = nullptr;
};

TEST_F(TaskTest, FirstStepRunsInsideStartTask) {
    TaskRef t = runner->StartTask(runner->Steps("a", 2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a step 0"}));
    EXPECT_TRUE(t.IsRunning());
    driver.Step();
    driver.Step();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(g_log.back(), "a freed");
}

TEST_F(TaskTest, TasksResumeInStartOrder) {
    runner->StartTask(runner->Steps("a", 1));
    runner->StartTask(runner->Steps("b", 1));
    g_log.clear();
    driver.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a done", "a freed", "b done", "b freed"}));
}

TEST_F(TaskTest, StoppingDestroysLocals) {
    runner->StartTask(runner->Steps("a", 5));
    runner->StopAllTasks();
    EXPECT_EQ(g_log.back(), "a freed");
    driver.Step();
    EXPECT_EQ(g_log.back(), "a freed");
}

TEST_F(TaskTest, DeactivatingOrDestroyingTheOwnerEndsItsTasks) {
    TaskRef a = runner->StartTask(runner->Steps("a", 5));
    runner->sceneObject()->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(g_log.back(), "a freed");

    runner->sceneObject()->SetActive(true);
    TaskRef b = runner->StartTask(runner->Steps("b", 5));
    SceneObject::Destroy(runner->sceneObject());
    driver.Step();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(g_log.back(), "b freed");
}

TEST_F(TaskTest, NoTaskStartsOnAnInactiveObject) {
    runner->sceneObject()->SetActive(false);
    TaskRef t = runner->StartTask(runner->Steps("a", 1));
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(g_log.empty() || g_log.back() == "a freed");
}

TEST_F(TaskTest, WaitForSecondsCountsGameTimeAndFreezesWithTimeScale) {
    runner->StartTask(runner->Sleeper(0.1f));
    driver.StepFrames(5);
    EXPECT_TRUE(g_log.empty());
    driver.Step();  // 6 frames of 1/60 s make 0.1 s
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], "woke at frame 6");

    g_log.clear();
    runner->StartTask(runner->Sleeper(0.05f));
    Clock::SetTimeScale(0);
    driver.StepFrames(100);
    EXPECT_TRUE(g_log.empty());
    Clock::SetTimeScale(1);
    driver.StepFrames(3);
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(TaskTest, AwaitingAnotherTaskResumesWhenItEnds) {
    runner->StartTask(runner->Parent());
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent begins", "child step 0"}));
    driver.Step();
    driver.Step();
    EXPECT_EQ(g_log.back(), "parent ends");
}

TEST_F(TaskTest, AnErrorInATaskReachesTheFrame) {
    runner->StartTask(runner->Thrower());
    EXPECT_THROW(driver.Step(), std::runtime_error);
}

// WaitFor sums real time while its condition holds and starts again on one false frame.
struct WaitForCase {
    std::vector<bool> pattern;  // condition per frame; repeats its last value
    float delay;
    int expectedFrames;         // frame count at which the wait has ended
};

class WaitForTest : public TaskTest, public ::testing::WithParamInterface<WaitForCase> {};

TEST_P(WaitForTest, EndsAtTheExpectedFrame) {
    const WaitForCase& c = GetParam();
    int frame = 0;
    auto condition = [&c, &frame] {
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(frame), c.pattern.size() - 1);
        return static_cast<bool>(c.pattern[i]);
    };
    driver.Step();  // so that the first frame has a duration
    frame = 0;
    TaskRef t = runner->StartTask(Utils::WaitFor(condition, c.delay));
    int frames = 0;
    while (t.IsRunning() && frames < 1000) {
        ++frame;
        driver.Step();
        ++frames;
    }
    EXPECT_EQ(frames, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForTest,
    ::testing::Values(
        // 1/60 s a frame: the sum exceeds 1 s once 61 frames (the start frame included) are
        // added, and the task sees it at its next step.
        WaitForCase{{true}, 1.0f, 61},
        // Even with delay 0 the task lasts one frame.
        WaitForCase{{true}, 0.0f, 1},
        // One false frame (the 31st) starts the count from zero.
        WaitForCase{{true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
                     true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
                     false, true},
                    1.0f, 92},
        // Never true: never ends (the loop gives up at 1000 frames).
        WaitForCase{{false}, 0.1f, 1000}));

TEST_F(TaskTest, WaitForCountsRealTimeWhileTheGameClockIsFrozen) {
    driver.Step();
    Clock::SetTimeScale(0);
    TaskRef t = runner->StartTask(Utils::WaitFor([] { return true; }, 0.5f));
    driver.StepFrames(31);
    EXPECT_FALSE(t.IsRunning());
}

}  // namespace
