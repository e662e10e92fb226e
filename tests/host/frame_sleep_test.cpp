#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"

// A behaviour asleep is off the frame's passes; it must read exactly as one that stayed on
// them and did nothing: every way of waking it brings its calls back on the frame and in the
// place creation order gives them.

using namespace host;

namespace {

std::string g_log;  // the calls of the frame being stepped, space separated
int g_frame = 0;    // the frame being stepped, from 1

void Log(const std::string& call) {
    if (!g_log.empty()) g_log += ' ';
    g_log += call;
}

class Probe : public Cloneable<Probe> {
public:
    std::string tag = "p";
    // Each gets the number of the frame running.
    std::function<void(int)> onFirstFrame, onFrame, onAfterFrame;
    void OnFirstFrame() override {
        Log(tag + ".first");
        if (onFirstFrame) onFirstFrame(g_frame);
    }
    void OnFrame() override {
        Log(tag);
        if (onFrame) onFrame(g_frame);
    }
    void OnAfterFrame() override {
        Log(tag + "'");
        if (onAfterFrame) onAfterFrame(g_frame);
    }
};

class Quiet : public Cloneable<Quiet> {};

// Three behaviours on three objects, created a, b, c.
struct Trio {
    SceneObject* ga;
    SceneObject* gb;
    SceneObject* gc;
    Probe* a;
    Probe* b;
    Probe* c;
};

class FrameSleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        g_log.clear();
        g_frame = 0;
    }
    void TearDown() override { Scene::Clear(); }
    // One frame; returns its calls.
    std::string Step() {
        g_log.clear();
        ++g_frame;
        driver.Step();
        return g_log;
    }
    static Trio MakeTrio() {
        Trio t{};
        t.ga = SceneObject::Create("a");
        t.gb = SceneObject::Create("b");
        t.gc = SceneObject::Create("c");
        t.a = t.ga->AddBehaviour<Probe>();
        t.b = t.gb->AddBehaviour<Probe>();
        t.c = t.gc->AddBehaviour<Probe>();
        t.a->tag = "a";
        t.b->tag = "b";
        t.c->tag = "c";
        return t;
    }
    FrameDriver driver;
};

struct SleepCase {
    const char* name;
    // Before the first frame: puts behaviours to sleep and sets the handlers' hooks.
    std::function<void(Trio&)> arrange;
    // After each frame but the last, with the number of the frame just run.
    std::function<void(Trio&, int)> between;
    std::vector<std::string> frames;  // the calls of frames 1, 2, 3
};

void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

class FrameSleepCaseTest : public FrameSleepTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(FrameSleepCaseTest, CallsAreThoseOfABehaviourThatStayedAndDidNothing) {
    const SleepCase& c = GetParam();
    Trio t = MakeTrio();
    if (c.arrange) c.arrange(t);
    std::vector<std::string> frames;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        frames.push_back(Step());
        if (c.between && f + 1 < c.frames.size()) c.between(t, g_frame);
    }
    EXPECT_EQ(frames, c.frames);
}

const char* kStart = "a.first b.first c.first a b c a' b' c'";
const char* kAll = "a b c a' b' c'";
const char* kNoB = "a c a' c'";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSleepCaseTest,
    ::testing::Values(
        // Asleep before it started: it still gets its first frame, then no frame calls.
        SleepCase{"asleepBeforeItsFirstFrame", [](Trio& w) { w.b->SleepFrames(); }, nullptr,
                  {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"putToSleepInItsFirstFrame",
                  [](Trio& w) { w.b->onFirstFrame = [&](int) { w.b->SleepFrames(); }; }, nullptr,
                  {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"asleepAfterItsOwnFrameCall",
                  [](Trio& w) { w.b->onFrame = [&](int f) { if (f == 2) w.b->SleepFrames(); }; }, nullptr,
                  {kStart, "a b c a' c'", kNoB}},
        SleepCase{"wokenBetweenFrames", [](Trio& w) { w.b->SleepFrames(); },
                  [](Trio& w, int f) { if (f == 1) w.b->WakeFrames(); },
                  {"a.first b.first c.first a c a' c'", kAll, kAll}},
        SleepCase{"wokenBeforeItStartsIsAwake",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.b->WakeFrames();
                  },
                  nullptr, {kStart, kAll, kAll}},
        // Woken in a pass: a place after the running behaviour still comes in this pass.
        SleepCase{"wokenByAnEarlierOneRunsInThatPass",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.a->onFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", kAll, kAll}},
        SleepCase{"wokenByALaterOneHasItsAfterFrameOnly",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.c->onFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", "a c a' b' c'", kAll}},
        // The first of the list goes back in before the running one, which must not run
        // again, and the one after it must still run once.
        SleepCase{"theFirstWokenInTheMiddleOfThePass",
                  [](Trio& w) {
                      w.a->SleepFrames();
                      w.b->onFrame = [&](int f) { if (f == 2) w.a->WakeFrames(); };
                  },
                  nullptr, {"a.first b.first c.first b c b' c'", "b c a' b' c'", kAll}},
        SleepCase{"wokenInTheAfterPassByALaterOne",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.c->onAfterFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", kNoB, kAll}},
        SleepCase{"wokenInTheAfterPassByAnEarlierOne",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.a->onAfterFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", "a c a' b' c'", kAll}},
        // Put to sleep and woken within one pass: the place it left is taken back.
        SleepCase{"sleptByAnEarlierOneWokenByALaterOne",
                  [](Trio& w) {
                      w.a->onFrame = [&](int f) { if (f == 2) w.b->SleepFrames(); };
                      w.c->onFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {kStart, "a c a' b' c'", kAll}},
        SleepCase{"sleptAndWokenByAnEarlierOne",
                  [](Trio& w) {
                      w.a->onFrame = [&](int f) {
                          if (f != 2) return;
                          w.b->SleepFrames();
                          w.b->WakeFrames();
                      };
                  },
                  nullptr, {kStart, kAll, kAll}},
        SleepCase{"sleepsItselfAndIsWokenByALaterOne",
                  [](Trio& w) {
                      w.b->onFrame = [&](int f) { if (f == 2) w.b->SleepFrames(); };
                      w.c->onFrame = [&](int f) { if (f == 2) w.b->WakeFrames(); };
                  },
                  nullptr, {kStart, kAll, kAll}},
        // Destruction.
        SleepCase{"destroyedWhileAsleep", [](Trio& w) { w.b->SleepFrames(); },
                  [](Trio& w, int f) { if (f == 1) SceneObject::DestroyNow(w.gb); },
                  {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"wokenThenDestroyedInThePass",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.a->onFrame = [&](int f) {
                          if (f != 2) return;
                          w.b->WakeFrames();
                          SceneObject::DestroyNow(w.gb);
                      };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"wokenWhileDestroyPending",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.a->onFrame = [&](int f) {
                          if (f != 2) return;
                          Behaviour::Destroy(w.b);
                          w.b->WakeFrames();
                      };
                  },
                  nullptr, {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"theWokenOneDestroysItsWaker",
                  [](Trio& w) {
                      w.c->SleepFrames();
                      w.b->onFrame = [&](int f) { if (f == 2) w.c->WakeFrames(); };
                      w.c->onFrame = [&](int f) { if (f == 2) SceneObject::DestroyNow(w.gb); };
                  },
                  nullptr, {"a.first b.first c.first a b a' b'", "a b c a' c'", "a c a' c'"}},
        // Activity and enabling leave sleep as it is.
        SleepCase{"deactivatedAndReactivatedStaysAsleep", [](Trio& w) { w.b->SleepFrames(); },
                  [](Trio& w, int f) {
                      if (f == 1) {
                          w.gb->SetActive(false);
                          w.gb->SetActive(true);
                      }
                      if (f == 2) w.b->WakeFrames();
                  },
                  {"a.first b.first c.first a c a' c'", kNoB, kAll}},
        SleepCase{"disabledAndEnabledStaysAsleep", [](Trio& w) { w.b->SleepFrames(); },
                  [](Trio& w, int f) {
                      if (f == 1) w.b->SetEnabled(false);
                      if (f == 2) w.b->SetEnabled(true);
                  },
                  {"a.first b.first c.first a c a' c'", kNoB, kNoB}},
        SleepCase{"wokenWhileInactiveRunsOnceActive", [](Trio& w) { w.b->SleepFrames(); },
                  [](Trio& w, int f) {
                      if (f == 1) {
                          w.gb->SetActive(false);
                          w.b->WakeFrames();
                      }
                      if (f == 2) w.gb->SetActive(true);
                  },
                  {"a.first b.first c.first a c a' c'", kNoB, kAll}},
        SleepCase{"wokenWhileDisabledRunsOnceEnabled",
                  [](Trio& w) {
                      w.b->SleepFrames();
                      w.b->SetEnabled(false);
                  },
                  [](Trio& w, int f) {
                      if (f == 1) w.b->WakeFrames();
                      if (f == 2) w.b->SetEnabled(true);
                  },
                  {"a.first c.first a c a' c'", kNoB, "b.first a b c a' b' c'"}},
        // Waiting to start on an inactive object and asleep: it starts when activated, and
        // stays off the passes until woken.
        SleepCase{"asleepWhileWaitingToStart",
                  [](Trio& w) {
                      w.gb->SetActive(false);
                      w.b->SleepFrames();
                  },
                  [](Trio& w, int f) {
                      if (f == 1) w.gb->SetActive(true);
                      if (f == 2) w.b->WakeFrames();
                  },
                  {"a.first c.first a c a' c'", "b.first a c a' c'", kAll}}),
    [](const ::testing::TestParamInfo<SleepCase>& param) { return std::string(param.param.name); });

TEST_F(FrameSleepTest, AsleepBehavioursAreNotCountedAsUpdated) {
    Trio t = MakeTrio();
    Step();
    EXPECT_EQ(Scene::UpdatedLastFrame(), 6u);
    t.b->SleepFrames();
    t.c->SleepFrames();
    Step();
    EXPECT_EQ(Scene::UpdatedLastFrame(), 2u);
    t.c->WakeFrames();
    Step();
    EXPECT_EQ(Scene::UpdatedLastFrame(), 4u);
}

TEST_F(FrameSleepTest, ABehaviourWithoutHandlersCanSleepAndWakeAtAnyTime) {
    SceneObject* go = SceneObject::Create("q");
    auto* early = go->AddBehaviour<Quiet>();  // woken before its empty handlers drop it
    auto* late = go->AddBehaviour<Quiet>();   // woken after
    auto* probe = go->AddBehaviour<Probe>();
    early->SleepFrames();
    Step();
    early->WakeFrames();
    Step();
    late->SleepFrames();
    late->WakeFrames();
    EXPECT_EQ(Step(), "p p'");
    EXPECT_EQ(Scene::UpdatedLastFrame(), 2u);
    EXPECT_FALSE(early->framesAsleep());
    EXPECT_FALSE(late->framesAsleep());
    EXPECT_FALSE(probe->framesAsleep());
}

TEST_F(FrameSleepTest, ACopyStartsAwake) {
    SceneObject* templ = SceneObject::CreateTemplate("templ");
    auto* asleepInTemplate = templ->AddBehaviour<Probe>();
    asleepInTemplate->SleepFrames();
    SceneObject* live = SceneObject::Create("live");
    auto* asleepInPlay = live->AddBehaviour<Probe>();
    asleepInPlay->tag = "live";
    asleepInPlay->SleepFrames();
    auto* fromTemplate = SceneObject::CloneTemplate(templ)->GetBehaviour<Probe>();
    fromTemplate->tag = "t";
    auto* fromPlay = SceneObject::CloneTemplate(live)->GetBehaviour<Probe>();
    fromPlay->tag = "copy";
    EXPECT_FALSE(fromTemplate->framesAsleep());
    EXPECT_FALSE(fromPlay->framesAsleep());
    EXPECT_EQ(Step(), "live.first t.first copy.first t copy t' copy'");
}

TEST_F(FrameSleepTest, ClearingTheSceneWithSleepersLeavesAFreshFrame) {
    Trio t = MakeTrio();
    t.a->SleepFrames();
    Step();
    t.c->SleepFrames();
    Scene::Clear();
    Trio fresh = MakeTrio();
    EXPECT_EQ(Step(), kStart);
    fresh.b->SleepFrames();
    EXPECT_EQ(Step(), kNoB);
}

}  // namespace

namespace {

// A long sleep takes a behaviour off the passes' lists altogether; woken inside a pass it
// must still come back in its place.
TEST_F(FrameSleepTest, ALongSleeperWokenInAPassComesBackInItsPlace) {
    Trio t = MakeTrio();
    Step();
    t.b->SleepFrames();
    t.c->SleepFrames();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Step(), "a a'");
    // Woken by the first one: both come after it and run in this same pass.
    t.a->onFrame = [&](int) {
        t.b->WakeFrames();
        t.c->WakeFrames();
    };
    EXPECT_EQ(Step(), kAll);
    t.a->onFrame = nullptr;
    t.a->SleepFrames();
    t.b->SleepFrames();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Step(), "c c'");
    // Woken by the last one: a and b come before it, so their OnFrame waits a frame.
    t.c->onFrame = [&](int) {
        t.a->WakeFrames();
        t.b->WakeFrames();
    };
    EXPECT_EQ(Step(), "c a' b' c'");
    t.c->onFrame = nullptr;
    EXPECT_EQ(Step(), kAll);
    SceneObject::DestroyNow(t.ga);
    EXPECT_EQ(Step(), "b c b' c'");
}

}  // namespace

namespace {

// Alarms wake a sleeper at the start of the first frame whose game time has reached theirs,
// whatever order they were set in; a move wakes one that waits for it.
TEST_F(FrameSleepTest, AlarmsAndMovesWakeSleepersOnTheirFrame) {
    Trio t = MakeTrio();
    Step();                 // game time 1/60
    t.a->SleepFrames();
    t.a->WakeFramesAt(0.09);  // the frame at 6/60
    t.b->SleepFrames();
    t.b->WakeFramesAt(0.04);  // set after a later one: the frame at 3/60
    t.c->SleepFrames();
    t.c->WakeFramesOnMove();
    t.c->WakeFramesAt(10);
    std::vector<std::string> frames;
    for (int i = 0; i < 6; ++i) {
        if (i == 3) t.gc->SetLocalPosition({0, 1, 0});
        frames.push_back(Step());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"", "b b'", "b b'", "b c b' c'", kAll, kAll}));
    // A woken one has forgotten its alarm and its wait for a move.
    t.c->SleepFrames();
    t.gb->SetLocalPosition({0, 1, 0});
    t.gc->SetParent(t.gb);
    EXPECT_EQ(Step(), "a b a' b'");
}

// Counts its alarms and logs them; the hook may set the next one.
class AlarmProbe : public Cloneable<AlarmProbe> {
public:
    std::string tag = "p";
    std::function<void(AlarmProbe&)> onAlarm;
    int rung = 0;

protected:
    void OnAlarm() override {
        ++rung;
        Log(tag + "!");
        if (onAlarm) onAlarm(*this);
    }
};

struct AlarmCase {
    const char* name;
    // Acts after the first frame, at game time 1/60; each step is a frame 1/60 later.
    std::function<void(AlarmProbe&, SceneObject&)> set;
    std::vector<int> ringsAtSteps;  // the steps after that (from 1) whose frame calls OnAlarm
};

void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.name; }

class AlarmTest : public FrameSleepTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmTest, RingsAtTheStartOfItsFrameWithoutWaking) {
    const AlarmCase& c = GetParam();
    SceneObject* go = SceneObject::Create("a");
    auto* probe = go->AddBehaviour<AlarmProbe>();
    auto* watch = go->AddBehaviour<Probe>();  // its calls show where in the frame the alarm rings
    watch->tag = "w";
    Step();
    c.set(*probe, *go);
    std::vector<int> rang;
    for (int step = 1; step <= 8; ++step) {
        const std::string calls = Step();
        if (calls.find("p!") != std::string::npos) {
            rang.push_back(step);
            EXPECT_EQ(calls, "p! w w'") << "step " << step;  // before the passes
        }
    }
    EXPECT_EQ(rang, c.ringsAtSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, AlarmTest,
    ::testing::Values(
        AlarmCase{"atItsTime", [](AlarmProbe& p, SceneObject&) { p.AlarmAt(0.04); }, {2}},
        AlarmCase{"alreadyPastRingsInTheNextFrame", [](AlarmProbe& p, SceneObject&) { p.AlarmAt(0); }, {1}},
        AlarmCase{"aNewOneReplacesTheOld",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      p.AlarmAt(0.075);
                  },
                  {4}},
        AlarmCase{"anEarlierNewOneReplacesTheOld",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.075);
                      p.AlarmAt(0.04);
                  },
                  {2}},
        AlarmCase{"setForAnotherTimeAndBack",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      p.AlarmAt(0.075);
                      p.AlarmAt(0.04);
                  },
                  {2}},
        AlarmCase{"cancelledAndSetAgainForTheSameTime",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      p.CancelAlarm();
                      p.AlarmAt(0.04);
                  },
                  {2}},
        AlarmCase{"cancelled",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      p.CancelAlarm();
                  },
                  {}},
        AlarmCase{"setAgainWhenRungWithAPastTimeRingsInTheNextFrame",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      p.onAlarm = [](AlarmProbe& q) {
                          if (q.rung < 3) q.AlarmAt(0.04);
                      };
                  },
                  {2, 3, 4}},
        AlarmCase{"setAgainWhenRungForLater",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.03);
                      p.onAlarm = [](AlarmProbe& q) {
                          if (q.rung == 1) q.AlarmAt(0.075);
                      };
                  },
                  {1, 4}},
        AlarmCase{"asleepItStaysAsleep",
                  [](AlarmProbe& p, SceneObject&) {
                      p.SleepFrames();
                      p.AlarmAt(0.04);
                      p.onAlarm = [](AlarmProbe& q) { EXPECT_TRUE(q.framesAsleep()); };
                  },
                  {2}},
        AlarmCase{"destroyedBeforeItsTime",
                  [](AlarmProbe& p, SceneObject&) {
                      p.AlarmAt(0.04);
                      Behaviour::Destroy(&p);
                  },
                  {}}),
    [](const ::testing::TestParamInfo<AlarmCase>& param) { return std::string(param.param.name); });

}  // namespace
