#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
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
    // Awaits the wait, which then waits in place instead of as a task of its own.
    Task Awaits(std::function<bool()> condition, float delay) { co_await Utils::WaitFor(std::move(condition), delay); }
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

// Stopping an owner's tasks ends what it has going at that moment, whichever way the tasks
// came to it, and only those: a task started on it afterwards runs until the owner's tasks are
// stopped again. Each row begins in a different state of the owner's tasks.
struct OwnerStopCase {
    const char* name;
    // Sets the owner going; returns the tasks that must be ended by the stop that follows.
    std::function<std::vector<TaskRef>(Runner&, FrameDriver&)> setUp;
};

class OwnerStopTest : public TaskTest, public ::testing::WithParamInterface<OwnerStopCase> {};

TEST_P(OwnerStopTest, StoppingTheOwnerEndsWhatItHasGoingAndNothingStartedLater) {
    Runner* other = SceneObject::Create("other")->AddBehaviour<Runner>();
    TaskRef bystander = other->StartTask(other->Steps("bystander", 50));
    std::vector<TaskRef> going = GetParam().setUp(*runner, driver);
    runner->StopAllTasks();
    for (const TaskRef& t : going) EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(bystander.IsRunning());

    TaskRef later = runner->StartTask(runner->Steps("later", 50));
    driver.StepFrames(3);
    EXPECT_TRUE(later.IsRunning());
    runner->sceneObject()->SetActive(false);
    EXPECT_FALSE(later.IsRunning());
    EXPECT_TRUE(bystander.IsRunning());
}

// A task that stops its owner's tasks from inside one of them and goes on to start another.
Task StopsItsOwnerThenStarts(Runner* owner, TaskRef* started) {
    co_await NextFrame{};
    owner->StopAllTasks();
    *started = owner->StartTask(owner->Steps("restarted", 50));
}

INSTANTIATE_TEST_SUITE_P(
    States, OwnerStopTest,
    ::testing::Values(
        OwnerStopCase{"nothing", [](Runner&, FrameDriver&) { return std::vector<TaskRef>{}; }},
        OwnerStopCase{"all_ended",
                      [](Runner& r, FrameDriver& d) {
                          r.StartTask(r.Steps("a", 1));
                          r.StartTask(r.Sleeper(0.02f));
                          d.StepFrames(3);
                          return std::vector<TaskRef>{};
                      }},
        OwnerStopCase{"some_ended",
                      [](Runner& r, FrameDriver& d) {
                          r.StartTask(r.Steps("a", 1));
                          TaskRef b = r.StartTask(r.Steps("b", 9));
                          d.StepFrames(3);
                          return std::vector<TaskRef>{b};
                      }},
        OwnerStopCase{"parent_and_child",
                      [](Runner& r, FrameDriver&) { return std::vector<TaskRef>{r.StartTask(r.Parent())}; }},
        // The wait goes on as a task of its own: stopping the owner must reach it all the same.
        OwnerStopCase{"a_wait_handed_on",
                      [](Runner& r, FrameDriver& d) {
                          TaskRef awaiting = r.StartTask(r.Awaits([] { return true; }, 10.0f));
                          d.Step();
                          Scheduler::Instance().Stop(awaiting.Record());
                          return std::vector<TaskRef>{};
                      }},
        OwnerStopCase{"stopped_from_its_own_task",
                      [](Runner& r, FrameDriver& d) {
                          static TaskRef started;
                          started = {};
                          TaskRef self = r.StartTask(StopsItsOwnerThenStarts(&r, &started));
                          TaskRef sleeper = r.StartTask(r.Sleeper(5.0f));
                          d.Step();
                          EXPECT_FALSE(self.IsRunning());
                          EXPECT_FALSE(sleeper.IsRunning());
                          EXPECT_TRUE(started.IsRunning());
                          return std::vector<TaskRef>{std::exchange(started, {})};
                      }}),
    [](const ::testing::TestParamInfo<OwnerStopCase>& row) { return std::string(row.param.name); });

// Task frames are reused once freed. Tasks of several frame sizes come and go in an
// interleaved pattern; each fills its locals with its own number and checks them at every
// step, so two live tasks handed the same memory show.
template <std::size_t N>
Task Filled(int id, int frames, int* faults) {
    std::array<int, N> mine;
    mine.fill(id);
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
        for (int v : mine)
            if (v != id) ++*faults;
        mine.fill(id);
    }
}

TEST_F(TaskTest, FramesFreedAndReusedKeepEachTasksLocalsApart) {
    int faults = 0;
    int id = 0;
    std::vector<TaskRef> tasks;
    for (int round = 0; round < 12; ++round) {
        for (int k = 0; k < 6; ++k) {
            const int frames = 1 + (round * 7 + k * 3) % 5;
            switch ((round + k) % 4) {
                case 0: tasks.push_back(runner->StartTask(Filled<1>(++id, frames, &faults))); break;
                case 1: tasks.push_back(runner->StartTask(Filled<9>(++id, frames, &faults))); break;
                case 2: tasks.push_back(runner->StartTask(Filled<40>(++id, frames, &faults))); break;
                default: tasks.push_back(runner->StartTask(Filled<400>(++id, frames, &faults))); break;
            }
        }
        if (round % 3 == 2) Scheduler::Instance().Stop(tasks[tasks.size() - 4].Record());
        driver.Step();
    }
    driver.StepFrames(6);
    for (const TaskRef& t : tasks) EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(faults, 0);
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

// A condition that throws while awaited in place ends the wait: the awaiting task goes on to
// its end in that frame, and the error reaches the frame.
TEST_F(TaskTest, AnErrorInAnAwaitedConditionEndsTheWaitAndReachesTheFrame) {
    int reads = 0;
    TaskRef t = runner->StartTask(runner->Awaits(
        [&reads] {
            if (++reads == 3) throw std::runtime_error("boom");
            return true;
        },
        10.0f));
    driver.Step();
    EXPECT_TRUE(t.IsRunning());
    EXPECT_THROW(driver.Step(), std::runtime_error);
    EXPECT_FALSE(t.IsRunning());
    driver.StepFrames(2);
    EXPECT_EQ(reads, 3);
}

// WaitFor sums real time while its condition holds and starts again on one false frame.
struct WaitForCase {
    std::vector<bool> pattern;  // condition per frame; repeats its last value
    float delay;
    int expectedFrames;         // frame count at which the wait has ended
};

class WaitForTest : public TaskTest, public ::testing::WithParamInterface<WaitForCase> {};

// Run as a task of its own and awaited (in place), the wait ends in the same frame.
TEST_P(WaitForTest, EndsAtTheExpectedFrame) {
    const WaitForCase& c = GetParam();
    for (const bool awaited : {false, true}) {
        SCOPED_TRACE(awaited ? "awaited" : "a task of its own");
        int frame = 0;
        auto condition = [&c, &frame] {
            const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(frame), c.pattern.size() - 1);
            return static_cast<bool>(c.pattern[i]);
        };
        driver.Step();  // so that the first frame has a duration
        frame = 0;
        TaskRef t = runner->StartTask(awaited ? runner->Awaits(condition, c.delay) : Utils::WaitFor(condition, c.delay));
        int frames = 0;
        while (t.IsRunning() && frames < 1000) {
            ++frame;
            driver.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames);
        runner->StopAllTasks();
    }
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

// A task stopped while it waits in place leaves its wait running, as the task of its own that
// it stands for would run on; stopping the owner's tasks ends the wait too.
TEST_F(TaskTest, AWaitInPlaceOutlivesAStoppedTaskButNotItsOwner) {
    int reads = 0;
    TaskRef t = runner->StartTask(runner->Awaits([&reads] { return ++reads > 0; }, 10.0f));
    EXPECT_EQ(reads, 1);
    driver.Step();
    EXPECT_EQ(reads, 2);
    Scheduler::Instance().Stop(t.Record());
    EXPECT_FALSE(t.IsRunning());
    driver.StepFrames(3);
    EXPECT_EQ(reads, 5);
    runner->StopAllTasks();
    driver.StepFrames(3);
    EXPECT_EQ(reads, 5);
}

TEST_F(TaskTest, WaitForCountsRealTimeWhileTheGameClockIsFrozen) {
    driver.Step();
    Clock::SetTimeScale(0);
    TaskRef t = runner->StartTask(Utils::WaitFor([] { return true; }, 0.5f));
    driver.StepFrames(31);
    EXPECT_FALSE(t.IsRunning());
}

// The resume order within a frame decides who draws which random number, so the scheduler's
// lists must resume exactly the tasks, and in exactly the order, that a walk over every task in
// start order would. Each case plays a mix of waits twice, once each way, and compares.
// Every task draws what it does next from one shared generator: one task resumed out of turn
// and the two plays part ways for good.
struct Mix {
    std::mt19937 rng;
    std::vector<std::string> log;
    std::vector<TaskRef> tasks;
    std::vector<Ref<Runner>> owners;  // a task resumed while the scene is cleared may outlive them
    int next = 0;
    int level = 0;  // moved now and then; the sleeping waits wait for it to move
    int Roll(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    void Note(int id, const std::string& what) {
        log.push_back(std::to_string(id) + " " + what + " @" + std::to_string(Clock::frameCount()));
    }
};
Mix* g_mix = nullptr;
TaskSignal g_levelMoved;
void MoveLevel(const char* where) {
    g_mix->level += 1;
    g_mix->log.push_back(std::string("level moved ") + where);
    g_levelMoved.Raise();
}
// How the mix waits out a condition: in place (WaitWhile, EachFrameWhile), or by a loop over
// next frames.
bool g_whileInPlace = true;

struct Farewell {
    int id;
    ~Farewell() { g_mix->Note(id, "ends"); }
};

constexpr float kSleeps[] = {0.0f, 1.0f / 60.0f, 0.05f, 0.1f, 0.1f, 0.25f, 0.5f};

Task Mixed(int id, int depth) {
    Mix& m = *g_mix;
    Farewell farewell{id};
    for (int step = 0; step < 10; ++step) {
        m.Note(id, "step " + std::to_string(step));
        const int pick = m.Roll(depth < 3 ? 14 : 12);
        switch (pick) {
            case 0:
            case 1: co_await NextFrame{}; break;
            case 2:
            case 3: co_await WaitSeconds{kSleeps[m.Roll(7)]}; break;
            case 4:
                if (!m.tasks.empty()) {
                    const std::size_t which = static_cast<std::size_t>(m.Roll(static_cast<int>(m.tasks.size())));
                    TaskRef other = m.tasks[which];
                    co_await other;  // itself or an ended one: goes straight on
                }
                break;
            case 5: {
                Runner* owner = m.owners[static_cast<std::size_t>(m.Roll(static_cast<int>(m.owners.size())))].Get();
                if (owner && owner->sceneObject()->activeInTree()) m.tasks.push_back(owner->StartTask(Mixed(++m.next, depth + 1)));
                co_await NextFrame{};
                break;
            }
            case 6:
                if (!m.tasks.empty())
                    Scheduler::Instance().Stop(m.tasks[static_cast<std::size_t>(m.Roll(static_cast<int>(m.tasks.size())))].Record());
                co_await NextFrame{};
                break;
            case 7: co_await Utils::WaitFor([&m] { return m.Roll(4) != 0; }, 0.05f); break;
            case 8:
                // Each look draws a number: looked at in another frame or place, the plays part.
                if (g_whileInPlace) co_await WaitWhile{[](const void*) noexcept { return g_mix->Roll(3) != 0; }, nullptr};
                else
                    while (m.Roll(3) != 0) co_await NextFrame{};
                break;
            case 9: {
                // A step that does the loop's work as well: it counts its own steps and draws
                // at each. A step run once too often or too few is told by the count.
                int steps = 0;
                if (g_whileInPlace)
                    co_await EachFrameWhile{[](void* n) noexcept {
                                                ++*static_cast<int*>(n);
                                                return g_mix->Roll(3) != 0;
                                            },
                                            &steps};
                else
                    while (++steps, m.Roll(3) != 0) co_await NextFrame{};
                m.Note(id, "stepped " + std::to_string(steps));
                break;
            }
            case 10: {
                // Asleep until the level moves: woken by each move, wherever it is made.
                const int seen = m.level;
                if (g_whileInPlace)
                    co_await WaitWhile{
                        [](const void* s) noexcept { return g_mix->level == *static_cast<const int*>(s); }, &seen,
                        &g_levelMoved};
                else
                    while (m.level == seen) co_await NextFrame{};
                m.Note(id, "saw the level move");
                break;
            }
            case 11:
                MoveLevel("by a task");
                co_await NextFrame{};
                break;
            default: co_await Mixed(++m.next, depth + 1); break;
        }
    }
}

// Starts tasks from the passes as well, so that waits begin in every part of a frame: before
// the frame's due tasks resume (OnFrame) and after (OnAfterFrame).
class MixStarter : public Cloneable<MixStarter> {
public:
    void OnFrame() override {
        MaybeStart("from OnFrame");
        if (g_mix->Roll(10) == 0) MoveLevel("in OnFrame");
    }
    void OnAfterFrame() override {
        MaybeStart("from OnAfterFrame");
        if (g_mix->Roll(10) == 0) MoveLevel("in OnAfterFrame");
    }

private:
    void MaybeStart(const char* where) {
        Mix& m = *g_mix;
        if (m.Roll(6) != 0 || Scheduler::Instance().Count() >= 40) return;
        Runner* owner = m.owners[static_cast<std::size_t>(m.Roll(static_cast<int>(m.owners.size())))].Get();
        m.Note(m.next + 1, where);
        m.tasks.push_back(owner->StartTask(Mixed(++m.next, 0)));
    }
};

std::vector<std::string> PlayMix(unsigned seed, bool walkEveryTask, bool whileInPlace = true) {
    g_whileInPlace = whileInPlace;
    Scene::Clear();
    Clock::Reset();
    Mix mix;
    mix.rng.seed(seed);
    g_mix = &mix;
    Scheduler::Instance().SetWalkEveryTask(walkEveryTask);
    for (int i = 0; i < 3; ++i) mix.owners.push_back(SceneObject::Create("owner")->AddBehaviour<Runner>());
    SceneObject::Create("starter")->AddBehaviour<MixStarter>();
    FrameDriver driver(seed % 2 ? 1.0 / 60.0 : 0.013);
    for (int frame = 0; frame < 300; ++frame) {
        const int r = mix.Roll(40);
        if (r == 0) Clock::SetTimeScale(0);
        if (r == 1) Clock::SetTimeScale(1);
        if (r == 2) Clock::SetTimeScale(2.5f);
        if (r == 3) {  // deactivating an owner ends its tasks; it comes back at once
            SceneObject* o = mix.owners[static_cast<std::size_t>(mix.Roll(3))]->sceneObject();
            o->SetActive(false);
            o->SetActive(true);
        }
        if (r >= 4 && r < 10 && Scheduler::Instance().Count() < 40)
            mix.tasks.push_back(mix.owners[static_cast<std::size_t>(mix.Roll(3))]->StartTask(Mixed(++mix.next, 0)));
        driver.Step();
    }
    Scene::Clear();
    Scheduler::Instance().SetWalkEveryTask(false);
    Clock::SetTimeScale(1);
    g_mix = nullptr;
    return mix.log;
}

class ResumeOrderTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ResumeOrderTest, TheListsResumeAsAWalkOverEveryTaskWould) {
    const std::vector<std::string> walked = PlayMix(GetParam(), true);
    const std::vector<std::string> listed = PlayMix(GetParam(), false);
    ASSERT_GT(walked.size(), 200u);
    for (std::size_t i = 0; i < std::min(walked.size(), listed.size()); ++i) ASSERT_EQ(walked[i], listed[i]) << "line " << i;
    EXPECT_EQ(walked.size(), listed.size());
}

// A wait in place looks at its condition in the frames and at the places in the order where
// the loop it stands for would, walked or listed, and goes on where the loop would end.
TEST_P(ResumeOrderTest, AWaitWhileGoesOnWhereItsLoopWould) {
    const std::vector<std::string> looped = PlayMix(GetParam(), false, false);
    for (const bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "walked" : "listed");
        const std::vector<std::string> inPlace = PlayMix(GetParam(), walk, true);
        for (std::size_t i = 0; i < std::min(looped.size(), inPlace.size()); ++i)
            ASSERT_EQ(looped[i], inPlace[i]) << "line " << i;
        EXPECT_EQ(looped.size(), inPlace.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ResumeOrderTest, ::testing::Range(1u, 41u));

// Two sleepers of the same length wake in the frame their time comes, in start order, after a
// next-frame task started before them and before one started after them; a sleeper started
// later with a shorter sleep goes after both all the same when they wake in the same frame.
TEST_F(TaskTest, DueTasksOfOneFrameResumeInStartOrderWhateverTheyWaitFor) {
    Scene::Clear();
    auto* r = SceneObject::Create("runner")->AddBehaviour<Runner>();
    r->StartTask(r->Steps("early", 7));
    r->StartTask(r->Sleeper(0.1f));
    r->StartTask(r->Sleeper(0.1f));
    driver.Step();
    r->StartTask(r->Sleeper(1.0f / 60.0f * 4.5f));
    r->StartTask(r->Steps("late", 6));
    g_log.clear();
    driver.StepFrames(4);
    g_log.clear();
    driver.Step();  // frame 6: all three sleepers are due
    EXPECT_EQ(g_log, (std::vector<std::string>{"early step 6", "woke at frame 6", "woke at frame 6", "woke at frame 6",
                                                "late step 5"}));
}

}  // namespace
