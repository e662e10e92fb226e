/*
 * Each test builds a small scene, reads a result once, changes the scene and reads again, so an
 * answer held over from the first read would show as a mismatch. Handlers append tags to the
 * shared g_calls log, and a call to driver.Step() runs one frame; the order of the tags is what
 * the frame tests compare. The fixture empties the scene, the clock and the log before each test,
 * and some tests clear the log again so that only the last frame counts. The later tests compare
 * FindAll and ForEachBehaviour with the pointers a plain cast gives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"

// What the scene keeps from one call to the next (world transforms, the active-in-tree state,
// the frame's lists, the lists behind FindAll) must read as if computed afresh every time.

using namespace host;

namespace {

// Handlers append here in the order they run. A test that steps a warm-up frame must clear it
// before the frame it wants to check.
std::vector<std::string> g_calls;

// The tag is logged before the hook runs, so this behaviour's entry stands ahead of whatever the
// hook causes.
class Ticker : public Cloneable<Ticker> {
public:
    std::string tag = "t";
    std::function<void()> onFrame;
    void OnFrame() override {
        g_calls.push_back(tag);
        if (onFrame) onFrame();
    }
};

// No frame handlers of its own.
class Quiet : public Cloneable<Quiet> {};

class Marker : public Cloneable<Marker> {};

class SceneCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        g_calls.clear();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

// Compared with a tolerance because turns by 90 or 180 degrees go through floating-point
// arithmetic and need not land exactly on whole numbers.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Every change above an object, read after the object's position has been read once.
struct TransformCase {
    const char* name;
    std::function<void(SceneObject* top, SceneObject* middle)> change;
    Vector3 expected;
};

class TransformCacheTest : public SceneCacheTest, public ::testing::WithParamInterface<TransformCase> {};

// The first read matters: without it nothing would have been worked out before the change, and a
// missed invalidation could not show. The start is (1,0,0) + (0,1,0) + (1,0,0) = (2,1,0).
TEST_P(TransformCacheTest, ALeafFollowsEveryChangeAboveIt) {
    SceneObject* top = SceneObject::Create("top");
    SceneObject* middle = SceneObject::Create("middle");
    SceneObject* leaf = SceneObject::Create("leaf");
    middle->SetParent(top, false);
    leaf->SetParent(middle, false);
    top->SetLocalPosition({1, 0, 0});
    middle->SetLocalPosition({0, 1, 0});
    leaf->SetLocalPosition({1, 0, 0});
    ExpectNear(leaf->position(), {2, 1, 0});  // cached from here on
    GetParam().change(top, middle);
    ExpectNear(leaf->position(), GetParam().expected);
    // The leaf's own origin taken to world space must agree with position(), so both ways of
    // asking are checked after the change.
    ExpectNear(leaf->LocalToWorld({0, 0, 0}), GetParam().expected);
}

// The expected values follow from the start positions. TopTurns: a quarter turn at (1,0,0) takes
// the middle's (0,1,0) to (-1,0,0) and the leaf's (1,0,0) to (0,1,0), which sums to (0,1,0).
// MiddleScales: the leaf's offset grows to (3,0,0), giving (4,1,0). MiddleLeavesTop passes false,
// so the middle keeps its local (0,1,0) and the leaf ends at (1,1,0).
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        TransformCase{"TopMoves", [](SceneObject* topObject, SceneObject*) { topObject->SetLocalPosition({5, 0, 2}); }, {6, 1, 2}},
        TransformCase{"TopTurns", [](SceneObject* topObject, SceneObject*) { topObject->SetLocalAngles({0, 0, 90}); }, {0, 1, 0}},
        TransformCase{"MiddleScales", [](SceneObject*, SceneObject* m) { m->SetLocalScale({3, 3, 1}); }, {4, 1, 0}},
        TransformCase{"MiddleSetsWorldPosition", [](SceneObject*, SceneObject* m) { m->SetPosition({-1, -1, 0}); },
                      {0, -1, 0}},
        TransformCase{"MiddleLeavesTop", [](SceneObject*, SceneObject* m) { m->SetParent(nullptr, false); }, {1, 1, 0}},
        TransformCase{"MiddleTurnsInTheWorld", [](SceneObject*, SceneObject* m) { m->SetWorldRotationZ(180); },
                      {0, 1, 0}}),
    [](const ::testing::TestParamInfo<TransformCase>& param) { return std::string(param.param.name); });

// The grandchild's own flag is never touched; its answer changes only through what is above it. It
// is read after each step, so each change meets a state that was already asked for.
TEST_F(SceneCacheTest, ActiveInTreeFollowsFlagsAndParents) {
    SceneObject* top = SceneObject::Create("top");
    SceneObject* child = SceneObject::Create("child");
    SceneObject* grandchild = SceneObject::Create("grandchild");
    child->SetParent(top);
    grandchild->SetParent(child);
    SceneObject* other = SceneObject::Create("other");
    other->SetActive(false);

    top->SetActive(false);
    EXPECT_FALSE(grandchild->activeInTree());
    top->SetActive(true);
    EXPECT_TRUE(grandchild->activeInTree());
    child->SetParent(other);
    EXPECT_FALSE(grandchild->activeInTree());
    // The child stays under the inactive object, so the grandchild turns active only by leaving
    // that branch.
    grandchild->SetParent(top);
    EXPECT_TRUE(grandchild->activeInTree());
    // A copy of an inactive template subtree keeps its inactive part inactive.
    SceneObject* templ = SceneObject::CreateTemplate("templ");
    SceneObject* part = SceneObject::CreateTemplate("part");
    part->SetParent(templ);
    part->SetActive(false);
    SceneObject* copy = SceneObject::CloneTemplate(templ, top);
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_TRUE(copy->activeInTree());
    EXPECT_FALSE(copy->children()[0]->activeInTree());
}

// Three behaviours sit on the object but only the Ticker overrides a frame handler, hence a count
// of 1. Deactivating the object must bring the count down to 0 on the very next frame.
TEST_F(SceneCacheTest, OnlyBehavioursWithFrameHandlersAreCountedAsUpdated) {
    SceneObject* go = SceneObject::Create("go");
    go->AddBehaviour<Quiet>();
    go->AddBehaviour<Quiet>();
    go->AddBehaviour<Ticker>();
    driver.Step();
    driver.Step();
    EXPECT_EQ(Scene::UpdatedLastFrame(), 1u);
    go->SetActive(false);
    driver.Step();
    EXPECT_EQ(Scene::UpdatedLastFrame(), 0u);
}

// The destruction happens while the frame is going through its behaviours. The expected "a", "c"
// rules out two failures: calling the destroyed b, and losing c because the list shifted.
TEST_F(SceneCacheTest, AHandlerThatDestroysALaterBehaviourAtOnceSkipsIt) {
    auto* a = SceneObject::Create("a")->AddBehaviour<Ticker>();
    a->tag = "a";
    SceneObject* bObject = SceneObject::Create("b");
    bObject->AddBehaviour<Ticker>()->tag = "b";
    auto* c = SceneObject::Create("c")->AddBehaviour<Ticker>();
    c->tag = "c";
    driver.Step();
    // The hook is set only after a frame in which all three ran. It holds a plain pointer that is
    // dead once the hook has run, so only one more step may follow.
    a->onFrame = [bObject] { SceneObject::DestroyNow(bObject); };
    g_calls.clear();
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
}

// The behaviour tagged "late" is added first but sits out the first frame. Once activated it must
// run ahead of "early", because the order follows creation and not the moment of activation.
TEST_F(SceneCacheTest, ABehaviourStartedLateRunsInCreationOrder) {
    SceneObject* late = SceneObject::Create("late");
    late->SetActive(false);
    late->AddBehaviour<Ticker>()->tag = "late";
    SceneObject::Create("early")->AddBehaviour<Ticker>()->tag = "early";
    driver.Step();
    late->SetActive(true);
    g_calls.clear();
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late", "early"}));
}

// Starts with a first frame of its own, which can wake other behaviours.
class Starter : public Cloneable<Starter> {
public:
    std::string tag = "s";
    std::function<void()> onFirstFrame;
    // Logs before calling the hook, so a behaviour woken by the hook can only appear after its
    // waker.
    void OnFirstFrame() override {
        g_calls.push_back(tag + ".first");
        if (onFirstFrame) onFirstFrame();
    }
};

// Behaviours that could not start wait off the frame's list; each way back must bring them in
// on the frame a fresh look at every behaviour would, in creation order.
struct WakeCase {
    const char* name;
    bool wakeByEnabling;  // else by activating the object
    bool wakeFromEarlier;  // woken inside the first frame of a behaviour created before it
    std::vector<std::string> expected;
};

class SceneWakeTest : public SceneCacheTest, public ::testing::WithParamInterface<WakeCase> {};

// The sleeper is switched off before any frame, so its first frame is still owed when it wakes.
// The log is not cleared in between, so it holds the starts of all frames stepped.
TEST_P(SceneWakeTest, AWaitingBehaviourStartsOnTheFrameItMayRun) {
    const WakeCase& c = GetParam();
    SceneObject* waiting = SceneObject::Create("waiting");
    SceneObject* early = SceneObject::Create("early");
    // The waker is added before the sleeper although its object was created second: what counts
    // here is the order of the behaviours, not of their objects.
    auto* waker = early->AddBehaviour<Starter>();
    waker->tag = "early";
    auto* sleeper = waiting->AddBehaviour<Starter>();  // created after the waker
    sleeper->tag = "late";
    if (c.wakeByEnabling) sleeper->SetEnabled(false);
    else waiting->SetActive(false);
    auto wake = [waiting, sleeper, c] {
        if (c.wakeByEnabling) sleeper->SetEnabled(true);
        else waiting->SetActive(true);
    };
    // Woken between frames, the sleeper needs two steps: the first logs "early.first", the second
    // "late.first". Woken from the waker's first frame, it must start within that same single
    // step, since its turn is still to come.
    if (!c.wakeFromEarlier) {
        driver.Step();
        wake();
    } else {
        waker->onFirstFrame = wake;
    }
    driver.Step();
    EXPECT_EQ(g_calls, c.expected);
}

// All rows expect the same log; they differ in the way of waking and in how many frames it takes
// to get there.
INSTANTIATE_TEST_SUITE_P(
    Ways, SceneWakeTest,
    ::testing::Values(WakeCase{"enabledBetweenFrames", true, false, {"early.first", "late.first"}},
                      WakeCase{"activatedBetweenFrames", false, false, {"early.first", "late.first"}},
                      WakeCase{"enabledByAnEarlierFirstFrame", true, true, {"early.first", "late.first"}},
                      WakeCase{"activatedByAnEarlierFirstFrame", false, true, {"early.first", "late.first"}}),
    [](const ::testing::TestParamInfo<WakeCase>& param) { return std::string(param.param.name); });

// The reverse of the case above: the sleeper was created first, so its turn has passed when the
// later waker activates it, and its start falls to the following frame. The last check also shows
// that "late.first" is not logged a second time.
TEST_F(SceneCacheTest, ABehaviourWokenByALaterOneStartsOnTheNextFrame) {
    SceneObject* waiting = SceneObject::Create("waiting");
    auto* sleeper = waiting->AddBehaviour<Starter>();
    sleeper->tag = "early";
    waiting->SetActive(false);
    driver.Step();  // the sleeper has been looked at and waits off the list
    auto* waker = SceneObject::Create("late")->AddBehaviour<Starter>();
    waker->tag = "late";
    waker->onFirstFrame = [waiting] { waiting->SetActive(true); };
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.first"}));
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.first", "early.first"}));
}

TEST_F(SceneCacheTest, FindAllSeesBehavioursAddedAndRemovedAfterItsFirstSearch) {
    SceneObject* first = SceneObject::Create("first");
    first->AddBehaviour<Marker>();
    // This search comes before the other markers exist, so they have to join a result that was
    // already given once.
    EXPECT_EQ(Scene::FindAll<Marker>().size(), 1u);
    SceneObject* second = SceneObject::Create("second");
    auto* m2 = second->AddBehaviour<Marker>();
    SceneObject* templ = SceneObject::CreateTemplate("templ");
    templ->AddBehaviour<Marker>();
    SceneObject* copy = SceneObject::CloneTemplate(templ);
    // Three are the first, the second and the copy; the marker on the template itself is not
    // counted.
    EXPECT_EQ(Scene::FindAll<Marker>().size(), 3u);
    EXPECT_EQ(Scene::FindFirst<Marker>(), first->GetBehaviour<Marker>());
    m2->SetEnabled(false);
    EXPECT_EQ(Scene::FindAll<Marker>().size(), 2u);
    // One object goes at once and the other when the frame ends, so both ways of leaving are
    // covered. With m2 disabled nothing is left to find until it is enabled again.
    SceneObject::DestroyNow(first);
    SceneObject::Destroy(copy);
    driver.Step();
    EXPECT_TRUE(Scene::FindAll<Marker>().empty());
    m2->SetEnabled(true);
    EXPECT_EQ(Scene::FindAll<Marker>(), (std::vector<Marker*>{m2}));
}

}  // namespace

namespace {

// A type list of a second base: the listed pointer is not the behaviour's own address, and
// each kind of behaviour sits at its own offset.
class Listener {
public:
    virtual ~Listener() = default;
    int heard = 0;
};
// Has no frame handler despite its name; what matters is that Listener is its second base.
class LoudTicker : public Cloneable<LoudTicker>, public Listener {
public:
    std::string tag;
};
class QuietListener : public Cloneable<QuietListener>, public Listener {
public:
    double padding[3] = {};
};

// The copy is made from an object in play and brings three behaviours, two of them LoudTickers.
// The order is therefore first, second, third, then the copy's own three, which puts its
// QuietListener at index 4; the Marker is no Listener and is left out.
TEST_F(SceneCacheTest, FindAllOfASecondBaseListsEachKindAtItsOwnPlace) {
    SceneObject* go = SceneObject::Create("go");
    auto* first = go->AddBehaviour<LoudTicker>();
    EXPECT_EQ(Scene::FindAll<Listener>(), (std::vector<Listener*>{first}));  // the list starts here
    auto* second = go->AddBehaviour<QuietListener>();
    auto* third = go->AddBehaviour<LoudTicker>();
    go->AddBehaviour<Marker>();
    auto* fourth = SceneObject::CloneTemplate(go)->GetBehaviours<QuietListener>()[0];
    const std::vector<Listener*> all = Scene::FindAll<Listener>();
    ASSERT_EQ(all.size(), 6u);  // the copy has three of its own
    EXPECT_EQ(all[1], static_cast<Listener*>(second));
    EXPECT_EQ(all[2], static_cast<Listener*>(third));
    EXPECT_EQ(all[4], static_cast<Listener*>(fourth));
    // Writing through the listed pointers and reading back through the behaviours shows that each
    // pointer leads to the right object's own counter.
    for (Listener* l : all) ++l->heard;
    EXPECT_EQ(second->heard, 1);
    EXPECT_EQ(fourth->heard, 1);
    Behaviour::Destroy(second);
    driver.Step();
    EXPECT_EQ(Scene::FindAll<Listener>().size(), 5u);
}

// A list first searched while the scene is already full: kinds mixed in creation order, each
// at its own offset, must come out as casting every behaviour would give.
class Hearer {
public:
    virtual ~Hearer() = default;
    int ears = 2;
};
class LoudHearer : public Cloneable<LoudHearer>, public Hearer {
public:
    std::string tag;
};
class QuietHearer : public Cloneable<QuietHearer>, public Hearer {
public:
    double padding[5] = {};
};

// Of the nine behaviours, six are Hearers; destroying the QuietHearer on a leaves five, with a gap
// in the middle of the creation order.
TEST_F(SceneCacheTest, AListFirstSearchedInAFullSceneHoldsWhatCastingEachBehaviourGives) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->AddBehaviour<LoudHearer>();
    b->AddBehaviour<Marker>();
    b->AddBehaviour<QuietHearer>();
    a->AddBehaviour<QuietHearer>();
    a->AddBehaviour<LoudTicker>();
    b->AddBehaviour<LoudHearer>();
    SceneObject::CloneTemplate(b);
    Behaviour::Destroy(a->GetBehaviour<QuietHearer>());
    driver.Step();
    // The expected list is built by casting before FindAll is asked for Hearer, so that question
    // meets a scene already filled and already thinned out.
    std::vector<Hearer*> cast;
    for (Behaviour* behaviour : Scene::Behaviours())
        if (auto* h = dynamic_cast<Hearer*>(behaviour)) cast.push_back(h);
    ASSERT_EQ(cast.size(), 5u);  // the copy of b has two
    EXPECT_EQ(Scene::FindAll<Hearer>(), cast);
}

}  // namespace

namespace {

// The same question is put to one object instead of the scene. The lambda asks afresh on each
// call, so an addition and a removal must both show up, and the Marker must never appear.
TEST_F(SceneCacheTest, EveryBehaviourOfATypeFollowsTheObjectsBehaviours) {
    SceneObject* go = SceneObject::Create("go");
    auto* first = go->AddBehaviour<LoudTicker>();
    go->AddBehaviour<Marker>();
    auto names = [go] {
        std::vector<Listener*> out;
        go->ForEachBehaviour<Listener>([&out](Listener* l) { out.push_back(l); });
        return out;
    };
    EXPECT_EQ(names(), (std::vector<Listener*>{first}));
    auto* second = go->AddBehaviour<QuietListener>();
    EXPECT_EQ(names(), (std::vector<Listener*>{first, second}));
    // Takes effect only when the frame ends, hence the step before the list is read again.
    Behaviour::Destroy(first);
    driver.Step();
    EXPECT_EQ(names(), (std::vector<Listener*>{second}));
}

}  // namespace
