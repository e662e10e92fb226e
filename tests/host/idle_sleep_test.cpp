#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/animatable.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/clock.h"
#include "host/draw_list.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/trail_renderer.h"

// Clips and trails leave the frame's passes while they have nothing to do. Each case plays a
// script on two copies side by side: the plain behaviour, which may sleep, and one that is
// woken again after every call and so never rests. Every frame they must show the same pose
// (clips) or draw the same ribbon (trails), and the plain one must have slept on the way.

using namespace host;

namespace {

class AwakeAnimation : public Animation {
protected:
    void OnFrame() override {
        Animation::OnFrame();
        WakeFrames();
    }
};

class AwakeTrail : public TrailRenderer {
protected:
    // Its points change in its own OnAfterFrame only, never worked out from the passes it slept
    // through: setting a field leaves at once the rest it may have come to.
    void OnAfterFrame() override {
        TrailRenderer::OnAfterFrame();
        SetEmitting(emitting());
    }
};

// Runs a hook in its frame handlers, for scripts that act from inside a pass.
class Hook : public Cloneable<Hook> {
public:
    std::function<void()> onFrame, onAfterFrame;
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnAfterFrame() override {
        if (onAfterFrame) onAfterFrame();
    }
};

// Plays a clip again each time its event comes.
class Replayer : public Cloneable<Replayer>, public AnimationEventReceiver {
public:
    int heard = 0;
    void OnAnimationEvent(std::string_view, std::string_view argument) override {
        ++heard;
        if (heard < 3) GetBehaviour<Animation>()->Play(argument);
    }
};

AnimationClip Clip(std::string name, std::string property, float to, std::string event = {}) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = 0.25f;
    AnimationTrack t;
    t.property = std::move(property);
    t.keys = {{0.0f, 0.0f, {}}, {0.25f, to, {}}};
    c.tracks.push_back(t);
    if (!event.empty()) c.events.push_back({0.25f, "Again", event});
    return c;
}

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The side of a case that the script acts on: an object with its behaviour, under a parent.
template <class T>
struct Side {
    SceneObject* parent = nullptr;
    SceneObject* object = nullptr;
    T* behaviour = nullptr;
};

class IdleSleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        AnimationClips::Add(Clip("SleepGrow", "scale", 2));
        AnimationClips::Add(Clip("SleepTurn", "rotation", 90));
        AnimationClips::Add(Clip("SleepGrowAgain", "scale", 3, "SleepGrowAgain"));
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

// --- clips ------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    bool hookFirst;  // the hook behaviour is created before the two clips (else after)
    // Acts on one side at the given frame, from between frames (inPass false) or from the
    // hook's OnFrame (inPass true).
    std::function<void(Side<Animation>&, int frame, bool inPass)> script;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClipSleepTest : public IdleSleepTest, public ::testing::WithParamInterface<ClipCase> {};

template <class A>
Side<Animation> MakeClipSide(const char* name) {
    Side<Animation> s;
    s.parent = SceneObject::Create(std::string(name) + "Parent");
    s.object = SceneObject::Create(name);
    s.object->SetParent(s.parent, false);
    s.object->SetLocalScale({5, 5, 5});
    s.object->AddBehaviour<Replayer>();
    s.behaviour = s.object->AddBehaviour<A>();
    return s;
}

TEST_P(ClipSleepTest, PoseIsThatOfAClipThatNeverRests) {
    const ClipCase& c = GetParam();
    int frame = 0;
    Hook* hook = nullptr;
    if (c.hookFirst) hook = SceneObject::Create("hook")->AddBehaviour<Hook>();
    Side<Animation> plain = MakeClipSide<Animation>("plain");
    Side<Animation> awake = MakeClipSide<AwakeAnimation>("awake");
    if (!c.hookFirst) hook = SceneObject::Create("hook")->AddBehaviour<Hook>();
    hook->onFrame = [&] {
        c.script(plain, frame, true);
        c.script(awake, frame, true);
    };
    int slept = 0;
    for (frame = 1; frame <= 60; ++frame) {
        c.script(plain, frame, false);
        c.script(awake, frame, false);
        driver.Step();
        if (plain.behaviour->framesAsleep()) ++slept;
        ASSERT_TRUE(SameBits(plain.object->localScale(), awake.object->localScale())) << "frame " << frame;
        ASSERT_TRUE(SameBits(plain.object->localAngles(), awake.object->localAngles())) << "frame " << frame;
    }
    EXPECT_GT(slept, 0);
    EXPECT_FALSE(SameBits(plain.object->localScale(), {5, 5, 5}) && SameBits(plain.object->localAngles(), {}))
        << "the script never posed the object";
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, ClipSleepTest,
    ::testing::Values(
        ClipCase{"playedBetweenFramesAndAgainOnceDone", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (!inPass && (f == 5 || f == 40)) s.behaviour->Play("SleepGrow");
                 }},
        ClipCase{"itsOwnClipPlayed", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     s.behaviour->clip = "SleepTurn";
                     if (!inPass && f == 5) s.behaviour->Play();
                 }},
        ClipCase{"fadedIn", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (!inPass && f == 5) s.behaviour->CrossFade("SleepGrow", 0.1f);
                     if (!inPass && f == 12) s.behaviour->CrossFade("SleepTurn", 0.1f);
                 }},
        ClipCase{"enabledWithPlayAutomatically", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     s.behaviour->clip = "SleepGrow";
                     s.behaviour->playAutomatically = true;
                     if (inPass) return;
                     if (f == 20) s.behaviour->SetEnabled(false);
                     if (f == 21) s.behaviour->SetEnabled(true);
                     if (f == 40) s.parent->SetActive(false);
                     if (f == 42) s.parent->SetActive(true);
                 }},
        ClipCase{"aStateEnabledByHand", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (inPass || f != 5) return;
                     AnimationState* state = s.behaviour->State("SleepTurn");
                     state->enabled = true;
                     state->weight = 1;
                 }},
        ClipCase{"playedByAnEarlierBehaviourInThePass", true,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (inPass && f == 5) s.behaviour->Play("SleepGrow");
                 }},
        ClipCase{"playedByALaterBehaviourInThePass", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (inPass && f == 5) s.behaviour->Play("SleepGrow");
                 }},
        ClipCase{"playedAgainByItsOwnEvents", false,
                 [](Side<Animation>& s, int f, bool inPass) {
                     if (!inPass && f == 5) s.behaviour->Play("SleepGrowAgain");
                 }}),
    [](const ::testing::TestParamInfo<ClipCase>& param) { return std::string(param.param.name); });

TEST_F(IdleSleepTest, AClipThatNothingPlaysRestsAfterOneFrame) {
    auto* a = SceneObject::Create("a")->AddBehaviour<Animation>();
    driver.Step();
    EXPECT_TRUE(a->framesAsleep());
    a->Play("SleepGrow");
    EXPECT_FALSE(a->framesAsleep());
}

// --- trails -----------------------------------------------------------------------------

struct TrailCase {
    std::string name;
    bool hookFirst;  // the hook behaviour is created before the two trails (else after)
    // Acts on one side at the given frame: from between frames, or from the hook's
    // OnAfterFrame (inPass).
    std::function<void(Side<TrailRenderer>&, int frame, bool inPass)> script;
    // Frames in which the hook throws once it has acted: from its OnFrame (no OnAfterFrame
    // runs in them) or from its OnAfterFrame (those after it do not run).
    std::vector<int> throwsInFrame = {};
    std::vector<int> throwsInAfterFrame = {};
    // How many frames it plays, and every how many the ribbons are read (and compared): a
    // resting trail works out the passes it slept through when it is read, however many.
    int frames = 60;
    int readEvery = 1;
    // Acts on the world once a frame, before the sides' scripts.
    std::function<void(int frame)> world = {};
};

void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }

class TrailSleepTest : public IdleSleepTest, public ::testing::WithParamInterface<TrailCase> {};

template <class T>
Side<TrailRenderer> MakeTrailSide(const char* name) {
    Side<TrailRenderer> s;
    s.parent = SceneObject::Create(std::string(name) + "Parent");
    s.object = SceneObject::Create(name);
    s.object->SetParent(s.parent, false);
    s.object->SetLocalPosition({1, 0, 0});
    s.behaviour = s.object->AddBehaviour<T>();
    s.behaviour->SetTime(0.12f);
    s.behaviour->SetMinVertexDistance(0.04f);
    return s;
}

// The trail's points and what it draws, as text, to compare exactly and show a difference readably.
std::string Drawn(const TrailRenderer& t) {
    DrawList list;
    t.Draw(list);
    std::string out = std::to_string(t.positionCount()) + " points:";
    char born[32];
    for (int i = 0; i < t.positionCount(); ++i) {
        const TrailRenderer::Point p = t.PointAt(i);
        std::snprintf(born, sizeof born, "%a", p.born);  // every bit of the time
        out += " (" + std::to_string(p.position.x) + "," + std::to_string(p.position.y) + " at " + born + ")";
    }
    out += ", drawn:";
    for (const DrawVertex& v : list.vertices())
        out += " (" + std::to_string(v.position.x) + "," + std::to_string(v.position.y) + " a" +
               std::to_string(v.color.a) + ")";
    return out;
}

TEST_P(TrailSleepTest, RibbonIsThatOfATrailThatNeverRests) {
    const TrailCase& c = GetParam();
    int frame = 0;
    Hook* hook = nullptr;
    if (c.hookFirst) hook = SceneObject::Create("hook")->AddBehaviour<Hook>();
    Side<TrailRenderer> plain = MakeTrailSide<TrailRenderer>("plain");
    Side<TrailRenderer> awake = MakeTrailSide<AwakeTrail>("awake");
    if (!c.hookFirst) hook = SceneObject::Create("hook")->AddBehaviour<Hook>();
    auto throwsAt = [&frame](const std::vector<int>& frames) {
        if (std::find(frames.begin(), frames.end(), frame) != frames.end()) throw std::runtime_error("hook");
    };
    auto read = [&] { return frame % c.readEvery == 0; };
    // Read in the passes too: a resting trail's points are the same at every moment.
    hook->onFrame = [&] {
        if (read()) {
            EXPECT_EQ(Drawn(*plain.behaviour), Drawn(*awake.behaviour)) << "frame " << frame << ", OnFrame pass";
        }
        throwsAt(c.throwsInFrame);
    };
    hook->onAfterFrame = [&] {
        c.script(plain, frame, true);
        c.script(awake, frame, true);
        if (read()) {
            EXPECT_EQ(Drawn(*plain.behaviour), Drawn(*awake.behaviour)) << "frame " << frame << ", OnAfterFrame pass";
        }
        throwsAt(c.throwsInAfterFrame);
    };
    int slept = 0;
    for (frame = 1; frame <= c.frames; ++frame) {
        if (c.world) c.world(frame);
        c.script(plain, frame, false);
        c.script(awake, frame, false);
        try {
            driver.Step();
        } catch (const std::runtime_error&) {
        }
        if (plain.behaviour->framesAsleep()) ++slept;
        if (read() || frame == c.frames) {
            ASSERT_EQ(Drawn(*plain.behaviour), Drawn(*awake.behaviour)) << "frame " << frame;
        }
    }
    EXPECT_GT(slept, 0);
}

// Moves the side's object (or its parent) to x at the given frames, else leaves it still.
void MoveAt(Side<TrailRenderer>& s, int f, std::initializer_list<int> frames, bool parent = false) {
    for (int at : frames)
        if (f == at) {
            SceneObject* go = parent ? s.parent : s.object;
            const Vector3 p = go->localPosition();
            go->SetLocalPosition({p.x + 0.3f, p.y, p.z});
        }
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, TrailSleepTest,
    ::testing::Values(
        TrailCase{"restsAndMoves", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (!inPass) MoveAt(s, f, {3, 4, 5, 20, 21, 33, 45});
                  }},
        TrailCase{"itsParentMoves", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (!inPass) MoveAt(s, f, {3, 20, 21, 33}, true);
                  }},
        TrailCase{"itsParentTurns", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (!inPass && (f == 15 || f == 30)) s.parent->SetLocalAngles({0, 0, 10.0f * static_cast<float>(f)});
                  }},
        TrailCase{"hungUnderAnotherObject", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass || f != 15) return;
                      SceneObject* elsewhere = SceneObject::Create("elsewhere");
                      elsewhere->SetLocalPosition({0, 2, 0});
                      s.object->SetParent(elsewhere, false);
                  }},
        TrailCase{"stopsAndStartsEmitting", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) return;
                      MoveAt(s, f, {3, 4, 30});
                      if (f == 5) s.behaviour->SetEmitting(false);
                      if (f == 25) s.behaviour->SetEmitting(true);
                      if (f == 31) s.behaviour->SetEmitting(false);
                  }},
        TrailCase{"itsTimeSetToNothingAndBack", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) return;
                      MoveAt(s, f, {3, 4});
                      if (f == 5) s.behaviour->SetTime(0);
                      if (f == 20) s.behaviour->SetTime(0.12f);
                      if (f == 30) s.behaviour->SetTime(0.5f);
                  }},
        TrailCase{"clearedAtRest", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) return;
                      MoveAt(s, f, {3, 4});
                      if (f == 6 || f == 20) s.behaviour->Clear();
                  }},
        TrailCase{"hiddenAndShownAtRest", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) return;
                      MoveAt(s, f, {3, 4});
                      if (f == 6) s.parent->SetActive(false);
                      if (f == 8) s.parent->SetActive(true);
                  }},
        TrailCase{"itsStepShrinksToNothing", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (!inPass && f == 10) s.behaviour->SetMinVertexDistance(0);
                  }},
        TrailCase{"movedByAnEarlierBehaviourInTheAfterPass", true,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) MoveAt(s, f, {10, 30});
                  }},
        TrailCase{"movedByALaterBehaviourInTheAfterPass", false,
                  [](Side<TrailRenderer>& s, int f, bool inPass) {
                      if (inPass) MoveAt(s, f, {10, 30});
                  }}),
    [](const ::testing::TestParamInfo<TrailCase>& param) { return param.param.name; });

// A still trail's points run out and its last one is renewed every 0.12 s, about every eighth
// frame: each of these acts once at each of eight frames in a row, so that one of them falls
// on every frame of that round, from both sides of the trail in the pass.
std::vector<TrailCase> AtEveryFrameOfARound() {
    std::vector<TrailCase> cases;
    for (int at = 12; at < 20; ++at)
        for (bool hookFirst : {true, false}) {
            const std::string where = std::to_string(at) + (hookFirst ? "BeforeIt" : "AfterIt");
            cases.push_back({"disabledInThePassAtFrame" + where, hookFirst,
                             [at](Side<TrailRenderer>& s, int f, bool inPass) {
                                 if (inPass && f == at) s.behaviour->SetEnabled(false);
                                 if (!inPass && f == at + 20) s.behaviour->SetEnabled(true);
                             }});
            cases.push_back({"itsTimeSetInThePassAtFrame" + where, hookFirst,
                             [at](Side<TrailRenderer>& s, int f, bool inPass) {
                                 if (inPass && f == at) s.behaviour->SetTime(0.2f);
                             }});
            cases.push_back({"movedInThePassAtFrame" + where, hookFirst,
                             [at](Side<TrailRenderer>& s, int f, bool inPass) {
                                 if (inPass) MoveAt(s, f, {at});
                             }});
            cases.push_back({"copiedInThePassAtFrame" + where, hookFirst,
                             [at](Side<TrailRenderer>& s, int f, bool inPass) {
                                 if (!inPass || f != at) return;
                                 // The copy takes the original's place from here on: it
                                 // starts awake, not resting with the original.
                                 SceneObject* copy = SceneObject::CloneTemplate(s.object, s.parent);
                                 s.object->SetActive(false);
                                 s.object = copy;
                                 s.behaviour = copy->GetBehaviour<TrailRenderer>();
                             }});
        }
    for (bool hookFirst : {true, false}) {
        const std::string where = hookFirst ? "BeforeIt" : "AfterIt";
        std::vector<int> frames;
        for (int f = 14; f < 24; ++f) frames.push_back(f);
        auto still = [](Side<TrailRenderer>&, int, bool) {};
        cases.push_back({"errorsEndTheOnFramePass" + where, hookFirst, still, frames});
        cases.push_back({"errorsEndTheOnAfterFramePass" + where, hookFirst, still, {}, frames});
        cases.push_back({"errorsEndEveryOtherOnAfterFramePass" + where, hookFirst, still, {},
                         {14, 16, 18, 20, 22, 24, 26, 28}});
    }
    cases.push_back({"pausedAtRest", false, [](Side<TrailRenderer>&, int f, bool inPass) {
                         if (!inPass && f == 14) Clock::SetTimeScale(0);
                         if (!inPass && f == 30) Clock::SetTimeScale(0.5f);
                         if (!inPass && f == 40) Clock::SetTimeScale(1);
                     }});
    return cases;
}

// Resting for hundreds of frames unread, past however long a stretch of the passes is kept:
// what it works out when it is read, moved or copied at last, after a clock set back or
// passes that an error ended, is the ribbon of a trail that ran every frame.
std::vector<TrailCase> LongUnread() {
    auto still = [](Side<TrailRenderer>&, int, bool) {};
    std::vector<TrailCase> cases;
    for (int readEvery : {97, 300, 1000}) {
        const std::string every = "ReadEvery" + std::to_string(readEvery);
        cases.push_back({"still" + every, false, still, {}, {}, 1000, readEvery});
        cases.push_back({"movedAt" + every, false,
                         [](Side<TrailRenderer>& s, int f, bool inPass) {
                             if (!inPass) MoveAt(s, f, {290, 291, 700});
                             if (inPass) MoveAt(s, f, {520});
                         },
                         {}, {}, 1000, readEvery});
        cases.push_back({"copiedAt" + every, false,
                         [](Side<TrailRenderer>& s, int f, bool inPass) {
                             if (f != 610 || inPass) return;
                             SceneObject* copy = SceneObject::CloneTemplate(s.object, s.parent);
                             s.object->SetActive(false);
                             s.object = copy;
                             s.behaviour = copy->GetBehaviour<TrailRenderer>();
                         },
                         {}, {}, 1000, readEvery});
        cases.push_back({"itsClockSetBack" + every, false, still, {}, {}, 1000, readEvery, [](int f) {
                             if (f == 333 || f == 334 || f == 800) Clock::Reset();
                         }});
        // Twice within a few frames: the second time the trail has rested since the first.
        cases.push_back({"itsClockSetBackTwice" + every, false,
                         [](Side<TrailRenderer>& s, int f, bool inPass) {
                             if (!inPass && f == 335) s.behaviour->Clear();
                         },
                         {}, {}, 1000, readEvery, [](int f) {
                             if (f == 333 || f == 356 || f == 390) Clock::Reset();
                             if (f == 334 || f == 357) Clock::SetTimeScale(0.7f);
                         }});
        cases.push_back({"pausedAndSlowed" + every, false, still, {}, {}, 1000, readEvery, [](int f) {
                             if (f == 100) Clock::SetTimeScale(0);
                             if (f == 400) Clock::SetTimeScale(0.01f);
                             if (f == 700) Clock::SetTimeScale(1);
                         }});
        for (bool hookFirst : {true, false})
            cases.push_back({std::string("errorsEndPasses") + (hookFirst ? "BeforeIt" : "AfterIt") + every,
                             hookFirst, still, {50, 51, 400}, {100, 101, 102, 103, 104, 105, 106, 107, 108, 600},
                             1000, readEvery});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LongUnread, TrailSleepTest, ::testing::ValuesIn(LongUnread()),
                         [](const ::testing::TestParamInfo<TrailCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(AtRest, TrailSleepTest, ::testing::ValuesIn(AtEveryFrameOfARound()),
                         [](const ::testing::TestParamInfo<TrailCase>& param) { return param.param.name; });

// Trails of several lives rest together for hundreds of frames while some of them are
// destroyed, disabled, moved or given another life, and the clock is set back: each one, read
// now and then, shows the ribbon of its twin that never rests.
TEST_F(IdleSleepTest, TrailsRestingTogetherEachShowTheirTwinsRibbon) {
    const std::vector<float> lives = {0.12f, 0.05f, 0.12f, 0.3f, 0.12f, 0.7f, 0.12f, 0.2f, 0.12f, 0.12f};
    struct Pair {
        Side<TrailRenderer> plain, awake;
        bool gone = false;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < lives.size(); ++i) {
        const std::string name = "pair" + std::to_string(i);
        Pair p{MakeTrailSide<TrailRenderer>((name + "plain").c_str()), MakeTrailSide<AwakeTrail>((name + "awake").c_str())};
        for (Side<TrailRenderer>* s : {&p.plain, &p.awake}) {
            s->behaviour->SetTime(lives[i]);
            s->parent->SetLocalPosition({0, static_cast<float>(i), 0});
        }
        pairs.push_back(p);
    }
    enum What { kDestroy, kDisable, kEnable, kMove, kLife, kClockBack };
    struct Act {
        int frame;
        std::size_t pair;
        What what;
    };
    const Act acts[] = {{40, 0, kDestroy},  {120, 3, kDisable}, {200, 3, kEnable},   {260, 5, kMove},
                        {300, 7, kLife},    {333, 0, kClockBack}, {420, 9, kDestroy}, {500, 2, kMove},
                        {610, 4, kDestroy}, {700, 1, kDisable}, {701, 6, kMove}};
    int slept = 0;
    for (int frame = 1; frame <= 900; ++frame) {
        for (const Act& a : acts) {
            if (a.frame != frame) continue;
            Pair& p = pairs[a.pair];
            if (a.what == kClockBack) Clock::Reset();
            for (Side<TrailRenderer>* s : {&p.plain, &p.awake}) {
                if (a.what == kDestroy) SceneObject::DestroyNow(s->object);
                if (a.what == kDisable) s->behaviour->SetEnabled(false);
                if (a.what == kEnable) s->behaviour->SetEnabled(true);
                if (a.what == kMove) MoveAt(*s, frame, {frame});
                if (a.what == kLife) s->behaviour->SetTime(0.12f);
            }
            if (a.what == kDestroy) p.gone = true;
        }
        driver.Step();
        if (!pairs[8].plain.behaviour->framesAsleep()) continue;
        ++slept;
        if (frame % 131 != 0 && frame != 900) continue;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].gone) continue;
            ASSERT_EQ(Drawn(*pairs[i].plain.behaviour), Drawn(*pairs[i].awake.behaviour)) << "pair " << i << ", frame " << frame;
        }
    }
    EXPECT_GT(slept, 800);
}

// A moving trail holds, oldest first, every place its object left a point at within its time:
// for lives that keep from a few points to dozens, moving on after a stop, so that the points
// run out at the front while new ones come at the back, and living longer from then on.
TEST_F(IdleSleepTest, AMovingTrailHoldsThePointsOfItsTime) {
    for (float firstLife : {0.05f, 0.25f, 1.0f}) {
        float life = firstLife;
        Scene::Clear();
        Clock::Reset();
        Side<TrailRenderer> s = MakeTrailSide<TrailRenderer>("mover");
        s.behaviour->SetTime(life);
        struct Left {
            float x;
            double born;
        };
        // Where the object stood at the frames' updates, oldest first, gone once their time is up.
        std::vector<Left> kept;
        for (int frame = 1; frame <= 150; ++frame) {
            const bool moves = frame < 70 || frame > 90;
            if (frame == 110) {
                life *= 3;
                s.behaviour->SetTime(life);
            }
            if (moves) s.object->SetLocalPosition({0.1f * static_cast<float>(frame), 0, 0});
            driver.Step();
            const double now = Clock::timeAsDouble();
            while (!kept.empty() && now - kept.front().born > life) kept.erase(kept.begin());
            // A step of 0.1 leaves a point; standing still, the last one is renewed once gone.
            if (moves || kept.empty()) kept.push_back({s.object->localPosition().x, now});
            ASSERT_EQ(s.behaviour->positionCount(), static_cast<int>(kept.size())) << "life " << life << ", frame " << frame;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                const TrailRenderer::Point p = s.behaviour->PointAt(static_cast<int>(i));
                ASSERT_EQ(p.position.x, kept[i].x) << "life " << life << ", frame " << frame << ", point " << i;
                ASSERT_EQ(p.born, kept[i].born) << "life " << life << ", frame " << frame << ", point " << i;
            }
        }
        EXPECT_THROW(s.behaviour->PointAt(s.behaviour->positionCount()), std::out_of_range);
        EXPECT_THROW(s.behaviour->PointAt(-1), std::out_of_range);
    }
}

// Where nothing draws, a trail keeps no points: it leaves the passes at its first call, and a
// change of its settings brings it back for one call only, however its object moves.
TEST_F(IdleSleepTest, AnUnseenTrailKeepsNoPointsWhileItsObjectMoves) {
    struct Unseen {
        Unseen() { Scene::SetUnseen(true); }
        ~Unseen() { Scene::SetUnseen(false); }
    } unseen;
    Side<TrailRenderer> s = MakeTrailSide<TrailRenderer>("unseen");
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 20) s.behaviour->SetTime(0.5f);
        if (frame == 25) s.behaviour->SetEmitting(false);
        if (frame == 26) s.behaviour->SetEmitting(true);
        s.object->SetLocalPosition({0.1f * static_cast<float>(frame), 0, 0});
        driver.Step();
        EXPECT_EQ(s.behaviour->positionCount(), 0) << "frame " << frame;
        EXPECT_TRUE(s.behaviour->framesAsleep()) << "frame " << frame;
    }
}

// A copy of a trail that has rested unread for long, made where it does not run yet (under an
// inactive object), holds the points the original holds now.
TEST_F(IdleSleepTest, ACopyOfARestingTrailHoldsItsPointsOfNow) {
    Side<TrailRenderer> s = MakeTrailSide<TrailRenderer>("original");
    SceneObject* shelf = SceneObject::Create("shelf");
    shelf->SetActive(false);
    driver.StepFrames(400);
    ASSERT_TRUE(s.behaviour->framesAsleep());
    const auto* copy = SceneObject::CloneTemplate(s.object, shelf)->GetBehaviour<TrailRenderer>();
    ASSERT_EQ(copy->positionCount(), s.behaviour->positionCount());
    for (int i = 0; i < copy->positionCount(); ++i) {
        EXPECT_EQ(copy->PointAt(i).born, s.behaviour->PointAt(i).born) << "point " << i;
        EXPECT_TRUE(SameBits(copy->PointAt(i).position, s.behaviour->PointAt(i).position)) << "point " << i;
    }
}

}  // namespace
