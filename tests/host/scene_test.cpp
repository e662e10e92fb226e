#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/clock.h"

using namespace host;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Cloneable<Recorder> {
public:
    std::string tag = "r";
    void OnCreate() override { g_calls.push_back(tag + ".OnCreate"); }
    void OnEnabled() override { g_calls.push_back(tag + ".OnEnabled"); }
    void OnFirstFrame() override { g_calls.push_back(tag + ".OnFirstFrame"); }
    void OnFrame() override { g_calls.push_back(tag + ".OnFrame"); }
    void OnAfterFrame() override { g_calls.push_back(tag + ".OnAfterFrame"); }
    void OnDisabled() override { g_calls.push_back(tag + ".OnDisabled"); }
    void OnDestroyed() override { g_calls.push_back(tag + ".OnDestroyed"); }
    bool ReceiveMessage(std::string_view m) override {
        if (m != "Ping") return false;
        g_calls.push_back(tag + ".Ping");
        return true;
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        g_calls.clear();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndUpdatesInCreationOrder) {
    auto* a = SceneObject::Create("a")->AddBehaviour<Recorder>();
    a->tag = "a";  // OnCreate already ran under the default tag
    auto* b = SceneObject::Create("b")->AddBehaviour<Recorder>();
    b->tag = "b";
    g_calls.clear();
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnFirstFrame", "b.OnFirstFrame", "a.OnFrame", "b.OnFrame", "a.OnAfterFrame",
                                                 "b.OnAfterFrame"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameAndRefsReadAsNone) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(parent);
    Ref<SceneObject> parentRef = parent;
    Ref<Recorder> rec = child->AddBehaviour<Recorder>();
    SceneObject::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(rec);
    driver.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.Get(), nullptr);
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.OnDestroyed"), g_calls.end());
}

// Tears another tree down at once from its own OnDestroyed, as a chip that takes its
// effects with it does.
class TakesAlong : public Cloneable<TakesAlong> {
public:
    std::string tag;
    SceneObject* along = nullptr;
    void OnDestroyed() override {
        g_calls.push_back(tag + ".OnDestroyed");
        if (along) SceneObject::DestroyNow(along);
    }
};

TEST_F(SceneTest, ADestructionBegunByAnotherOnesHandlerLeavesTheOuterOneWhole) {
    // Outer: a root with two behaviours and a child with one; the first behaviour of the root
    // takes a second tree (again a root and a child) along from its handler.
    auto tree = [](const std::string& name) {
        SceneObject* root = SceneObject::Create(name);
        SceneObject* child = SceneObject::Create(name + "Child");
        child->SetParent(root);
        return std::pair{root, child};
    };
    auto [outer, outerChild] = tree("outer");
    auto [inner, innerChild] = tree("inner");
    auto* first = outer->AddBehaviour<TakesAlong>();
    first->tag = "outer";
    first->along = inner;
    outer->AddBehaviour<Recorder>()->tag = "outer2";
    outerChild->AddBehaviour<Recorder>()->tag = "outerChild";
    auto* innerFirst = inner->AddBehaviour<TakesAlong>();
    innerFirst->tag = "inner";
    innerChild->AddBehaviour<Recorder>()->tag = "innerChild";
    g_calls.clear();
    Ref<SceneObject> refs[] = {outer, outerChild, inner, innerChild};

    SceneObject::DestroyNow(outer);

    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer.OnDestroyed", "inner.OnDestroyed", "innerChild.OnDisabled",
                                                 "innerChild.OnDestroyed", "outer2.OnDisabled", "outer2.OnDestroyed",
                                                 "outerChild.OnDisabled", "outerChild.OnDestroyed"}));
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    for (const char* name : {"outer", "outerChild", "inner", "innerChild"}) EXPECT_EQ(SceneObject::Find(name), nullptr) << name;
    // The lists the destructions used are handed out again, empty.
    SceneObject* again = SceneObject::Create("again");
    again->AddBehaviour<Recorder>()->tag = "again";
    g_calls.clear();
    SceneObject::DestroyNow(again);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"again.OnDisabled", "again.OnDestroyed"}));
}

TEST_F(SceneTest, StaleRefDoesNotResolveToAnObjectReusingItsSlot) {
    Ref<SceneObject> old = SceneObject::Create("old");
    SceneObject::DestroyNow(old.Get());
    SceneObject* fresh = SceneObject::Create("fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndWakesTheCopyOnly) {
    SceneObject* tpl = SceneObject::CreateTemplate("Chip_Red");
    tpl->SetLocalPosition({1, 2, 0});
    tpl->AddBehaviour<Recorder>()->tag = "tpl";
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(SceneObject::Find("Chip_Red"), nullptr);  // templates are out of play
    SceneObject* copy = SceneObject::CloneTemplate(tpl);
    EXPECT_EQ(copy->name(), "Chip_Red");
    EXPECT_EQ(copy->position(), Vector3(1, 2, 0));
    EXPECT_EQ(copy->GetBehaviour<Recorder>()->tag, "tpl");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"tpl.OnCreate", "tpl.OnEnabled"}));
    EXPECT_EQ(SceneObject::Find("Chip_Red"), copy);
}

// Looks, on creation, at what its copy has below it.
class LooksBelow : public Cloneable<LooksBelow> {
public:
    void OnCreate() override {
        SceneObject* c = sceneObject()->FindChild("C");
        g_calls.push_back(std::string("look.") + (c && c->GetBehaviour<Recorder>() ? "C ready" : "C missing"));
    }
};

TEST_F(SceneTest, ACopyOfATreeKeepsItsShapeAndWakesItsActiveBehavioursInTreeOrder) {
    // T (t, look) with children A (a) and B (b, inactive); C (c) under B.
    SceneObject* t = SceneObject::CreateTemplate("T");
    auto part = [](const char* name, SceneObject* parent, const char* tag) {
        SceneObject* go = SceneObject::CreateTemplate(name);
        go->SetParent(parent, false);
        go->AddBehaviour<Recorder>()->tag = tag;
        return go;
    };
    t->AddBehaviour<Recorder>()->tag = "t";
    t->AddBehaviour<LooksBelow>();
    part("A", t, "a");
    SceneObject* b = part("B", t, "b");
    b->SetActive(false);
    part("C", b, "c")->SetLocalPosition({1, 2, 0});
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetPosition({10, 20, 0});
    const std::size_t objectsBefore = Scene::ObjectCount();
    const std::size_t rootsBefore = Scene::RootObjects().size();

    SceneObject* copy = SceneObject::CloneTemplate(t, holder);

    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.OnCreate", "t.OnEnabled", "look.C ready", "a.OnCreate", "a.OnEnabled"}));
    EXPECT_EQ(copy->parent(), holder);
    ASSERT_EQ(copy->children().size(), 2u);
    SceneObject* a = copy->children()[0];
    SceneObject* bCopy = copy->children()[1];
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(bCopy->name(), "B");
    ASSERT_EQ(bCopy->children().size(), 1u);
    SceneObject* c = bCopy->children()[0];
    EXPECT_EQ(c->parent(), bCopy);
    EXPECT_EQ(c->position(), Vector3(11, 22, 0));
    EXPECT_TRUE(a->activeInTree());
    EXPECT_FALSE(bCopy->activeFlag());
    EXPECT_TRUE(c->activeFlag());
    EXPECT_FALSE(c->activeInTree());
    EXPECT_EQ(Scene::RootObjects().size(), rootsBefore);  // every copied object hangs under the holder
    EXPECT_EQ(Scene::ObjectCount(), objectsBefore + 4);
    // Behaviours are numbered in tree order, the objects' own in the order they were added.
    std::vector<std::uint64_t> serials;
    for (SceneObject* go : {copy, a, bCopy, c})
        for (const auto& beh : go->behaviours()) serials.push_back(beh->CreationSerial());
    EXPECT_TRUE(std::is_sorted(serials.begin(), serials.end()));
    EXPECT_EQ(SceneObject::Find("A"), a);
    EXPECT_EQ(SceneObject::Find("C"), nullptr);  // inactive

    g_calls.clear();
    bCopy->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnCreate", "b.OnEnabled", "c.OnCreate", "c.OnEnabled"}));
    EXPECT_EQ(SceneObject::Find("C"), c);

    // Gone, and copied again: the names lead to the new copy.
    SceneObject::DestroyNow(copy);
    EXPECT_EQ(Scene::ObjectCount(), objectsBefore);
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    SceneObject* again = SceneObject::CloneTemplate(t);
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_EQ(Scene::RootObjects().size(), rootsBefore + 1);
    EXPECT_EQ(SceneObject::Find("A"), again->children()[0]);
    EXPECT_EQ(SceneObject::Find("T"), again);
}

TEST_F(SceneTest, ANameLeadsToTheObjectsThatBearItNow) {
    SceneObject* tpl = SceneObject::CreateTemplate("Bubble");
    SceneObject* first = SceneObject::CloneTemplate(tpl);
    SceneObject* second = SceneObject::CloneTemplate(tpl);
    EXPECT_EQ(SceneObject::Find("Bubble"), first);  // the first made
    first->SetActive(false);
    EXPECT_EQ(SceneObject::Find("Bubble"), second);  // the first active one
    first->SetActive(true);

    // Renamed in play: found under the new name only, behind those that bore it before.
    SceneObject* star = SceneObject::Create("Star");
    second->SetName("Star");
    EXPECT_EQ(SceneObject::Find("Star"), star);
    SceneObject::DestroyNow(star);
    EXPECT_EQ(SceneObject::Find("Star"), second);
    SceneObject::DestroyNow(first);
    EXPECT_EQ(SceneObject::Find("Bubble"), nullptr);

    // The template renamed: its next copies go by the new name; a name all of whose objects
    // are gone leads to a new one that takes it.
    tpl->SetName("Spark");
    SceneObject* spark = SceneObject::CloneTemplate(tpl);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_EQ(SceneObject::Find("Spark"), spark);
    EXPECT_EQ(SceneObject::Find("Bubble"), nullptr);
    SceneObject* bubble = SceneObject::Create("Bubble");
    EXPECT_EQ(SceneObject::Find("Bubble"), bubble);
    // A copy of an object in play goes by that object's name.
    SceneObject* copyOfSecond = SceneObject::CloneTemplate(second);
    SceneObject::DestroyNow(second);
    EXPECT_EQ(SceneObject::Find("Star"), copyOfSecond);
}

// The index of names may be given room ahead (before plays are forked from a screen) and grows
// past it later: through both, every name keeps leading to its objects, and a template's copies
// keep joining the list its earlier copies are on.
TEST_F(SceneTest, NamesLeadToTheirObjectsThroughRoomMadeAheadAndGrowthPastIt) {
    SceneObject* tpl = SceneObject::CreateTemplate("Bubble");
    SceneObject* firstBubble = SceneObject::CloneTemplate(tpl);
    SceneObject* early = SceneObject::Create("Early");
    for (std::size_t room : {std::size_t{64}, std::size_t{4}}) {  // then less room than there are names
        SCOPED_TRACE("room for " + std::to_string(room));
        Scene::ReserveNames(room);
        std::vector<SceneObject*> made;
        const auto name = [room](int i) { return "Cell_" + std::to_string(room) + "_" + std::to_string(i); };
        for (int i = 0; i < 300; ++i) made.push_back(SceneObject::Create(name(i)));
        for (int i = 0; i < 300; ++i) EXPECT_EQ(SceneObject::Find(name(i)), made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(SceneObject::Find("Early"), early);
        SceneObject* bubble = SceneObject::CloneTemplate(tpl);
        firstBubble->SetActive(false);
        EXPECT_EQ(SceneObject::Find("Bubble"), bubble);
        firstBubble->SetActive(true);
        EXPECT_EQ(SceneObject::Find("Bubble"), firstBubble);
        SceneObject::DestroyNow(bubble);
    }
}

TEST_F(SceneTest, WorldPositionFollowsParentAndSurvivesReparenting) {
    SceneObject* slot = SceneObject::Create("Slot");
    slot->SetPosition({2, 3, 0});
    slot->SetLocalScale({2, 2, 1});
    SceneObject* chip = SceneObject::Create("Chip");
    chip->SetPosition({0, 2, 0});
    chip->SetParent(slot);
    EXPECT_EQ(chip->position(), Vector3(0, 2, 0));
    EXPECT_EQ(chip->localPosition(), Vector3(-1, -0.5f, 0));
    slot->SetPosition({3, 3, 0});
    EXPECT_EQ(chip->position(), Vector3(1, 2, 0));
}

TEST_F(SceneTest, DeactivatingCallsOnDisableAndReactivatingOnEnable) {
    SceneObject* go = SceneObject::Create("go");
    go->AddBehaviour<Recorder>();
    g_calls.clear();
    go->SetActive(false);
    EXPECT_EQ(SceneObject::Find("go"), nullptr);
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisabled", "r.OnEnabled"}));
}

TEST_F(SceneTest, SendMessageReachesHandlersAndReportsMissingReceiver) {
    SceneObject* go = SceneObject::Create("go");
    go->AddBehaviour<Recorder>();
    EXPECT_TRUE(go->Send("Ping"));
    EXPECT_FALSE(go->Send("Unknown", false));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Ping"), g_calls.end());
}

TEST_F(SceneTest, FindObjectsOfTypeSkipsInactive) {
    SceneObject::Create("a")->AddBehaviour<Recorder>();
    SceneObject* b = SceneObject::Create("b");
    b->AddBehaviour<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(Scene::FindAll<Recorder>().size(), 1u);
}

// Kinds asked for by the test below only, so that their lists are first opened by OpenEveryList,
// before any of them enters the scene.
class Marked : public Cloneable<Marked> {
public:
    std::string tag;
};
class MarkedTwice : public Cloneable<MarkedTwice, Marked> {};

// A list opened ahead, while the scene holds none of its kind, follows them as they come and go
// as a list opened on the first question does: in creation order, base and derived kinds alike.
TEST_F(SceneTest, ListsOpenedAheadFollowTheirKindInCreationOrder) {
    SceneObject::Create("before")->AddBehaviour<Recorder>();
    Scene::OpenEveryList();
    auto mark = [](const char* name, bool twice) {
        SceneObject* go = SceneObject::Create(name);
        Marked* m = twice ? go->AddBehaviour<MarkedTwice>() : go->AddBehaviour<Marked>();
        m->tag = name;
        return go;
    };
    mark("a", false);
    SceneObject* b = mark("b", true);
    SceneObject* c = mark("c", false);
    SceneObject* tmpl = SceneObject::CreateTemplate("t");
    tmpl->AddBehaviour<MarkedTwice>()->tag = "copy";
    SceneObject::CloneTemplate(tmpl);
    mark("d", true);
    SceneObject::Destroy(b);
    c->GetBehaviour<Marked>()->SetEnabled(false);
    driver.Step();
    auto tags = [](const auto& found) {
        std::string text;
        for (const Marked* m : found) text += m->tag + " ";
        return text;
    };
    EXPECT_EQ(tags(Scene::FindAll<Marked>()), "a copy d ");
    EXPECT_EQ(tags(Scene::FindAll<MarkedTwice>()), "copy d ");
    ASSERT_NE(Scene::FindFirst<MarkedTwice>(), nullptr);
    EXPECT_EQ(Scene::FindFirst<MarkedTwice>()->tag, "copy");
}

// The list of every behaviour closes up once half of it is holes, each behaviour knowing its
// place in it. Each row destroys some of a row of behaviours, lets the list close up, then
// destroys others, before and after where the first holes were, and lets it close up again:
// every behaviour's place must still be right for its own leaving to be seen.
struct ClosingUp {
    const char* name;
    std::vector<int> first;   // destroyed, then the list closes up
    std::vector<int> second;  // destroyed after that
};

class ClosingUpTest : public SceneTest, public ::testing::WithParamInterface<ClosingUp> {};

TEST_P(ClosingUpTest, EveryBehaviourLeavesTheListOfAllFromItsPlace) {
    constexpr int count = 12;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(SceneObject::Create("o" + std::to_string(i)));
        objects.back()->AddBehaviour<Recorder>()->tag = std::to_string(i);
    }
    driver.Step();
    auto gone = [&](const std::vector<int>& which) {
        for (int i : which) SceneObject::Destroy(objects[static_cast<std::size_t>(i)]);
        for (int frame = 0; frame < 9; ++frame) driver.Step();
    };
    gone(GetParam().first);
    gone(GetParam().second);
    std::string left;
    for (Behaviour* b : Scene::Behaviours()) left += static_cast<Recorder*>(b)->tag + " ";
    std::string want;
    for (int i = 0; i < count; ++i) {
        const auto& f = GetParam().first;
        const auto& s2 = GetParam().second;
        if (std::find(f.begin(), f.end(), i) == f.end() && std::find(s2.begin(), s2.end(), i) == s2.end())
            want += std::to_string(i) + " ";
    }
    EXPECT_EQ(left, want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClosingUpTest,
    ::testing::Values(ClosingUp{"tail_then_head", {6, 7, 8, 9, 10, 11}, {0, 1, 2}},
                      ClosingUp{"head_then_tail", {0, 1, 2, 3, 4, 5, 6}, {10, 11}},
                      ClosingUp{"middle_then_both_sides", {3, 4, 5, 6, 7, 8}, {0, 2, 9, 11}},
                      ClosingUp{"every_other_then_the_rest_but_one", {1, 3, 5, 7, 9, 11}, {0, 2, 4, 6, 8}}),
    [](const ::testing::TestParamInfo<ClosingUp>& row) { return std::string(row.param.name); });

// A caller may keep what FindAll gave while RunningGeneration stays the same, so every change
// to what FindAll gives must raise it. Each row changes the scene one way; the answer and the
// generation are read before and after (and after the frame, for what takes effect then).
struct FindAllChange {
    const char* name;
    std::function<void(SceneObject* parent, Recorder* child, SceneObject* tmpl)> change;
};

class RunningGenerationTest : public SceneTest, public ::testing::WithParamInterface<FindAllChange> {};

TEST_P(RunningGenerationTest, EveryChangeToWhatFindAllGivesRaisesIt) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(parent);
    Recorder* recorder = child->AddBehaviour<Recorder>();
    SceneObject* tmpl = SceneObject::CreateTemplate("template");
    tmpl->AddBehaviour<Recorder>();
    SceneObject* idle = SceneObject::Create("idle");
    idle->AddBehaviour<Recorder>()->SetEnabled(false);
    driver.Step();
    const std::vector<Recorder*> before = Scene::FindAll<Recorder>();
    const std::uint64_t generation = Scene::RunningGeneration();
    GetParam().change(parent, recorder, tmpl);
    if (Scene::FindAll<Recorder>() != before) {
        EXPECT_NE(Scene::RunningGeneration(), generation) << "at once";
    }
    driver.Step();
    ASSERT_NE(Scene::FindAll<Recorder>(), before) << "the row must change what FindAll gives";
    EXPECT_NE(Scene::RunningGeneration(), generation);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RunningGenerationTest,
    ::testing::Values(
        FindAllChange{"added", [](SceneObject* top, Recorder*, SceneObject*) { top->AddBehaviour<Recorder>(); }},
        FindAllChange{"copied", [](SceneObject*, Recorder*, SceneObject* original) { SceneObject::CloneTemplate(original); }},
        FindAllChange{"disabled", [](SceneObject*, Recorder* one, SceneObject*) { one->SetEnabled(false); }},
        FindAllChange{"enabled",
                      [](SceneObject*, Recorder*, SceneObject*) {
                          Scene::FindAll<Recorder>();  // the idle one is not among them yet
                          for (Behaviour* b : Scene::Behaviours())
                              if (auto* idle = dynamic_cast<Recorder*>(b); idle && !idle->enabled()) idle->SetEnabled(true);
                      }},
        FindAllChange{"parent_deactivated", [](SceneObject* top, Recorder*, SceneObject*) { top->SetActive(false); }},
        FindAllChange{"behaviour_destroyed", [](SceneObject*, Recorder* one, SceneObject*) { Behaviour::Destroy(one); }},
        FindAllChange{"object_destroyed",
                      [](SceneObject* top, Recorder*, SceneObject*) { SceneObject::Destroy(top); }}),
    [](const ::testing::TestParamInfo<FindAllChange>& row) { return std::string(row.param.name); });

// The frame and FindAll ask a behaviour whether its object is active in the tree without reading
// the object, so every way that activity changes must reach the behaviour. Each row ends with
// the watched behaviour ("w") on an object whose activity in the tree differs from where it
// began (or on a new object); over the next frames it must run exactly when that object is
// active in the tree, and FindAll must give it exactly then.
struct ActivityChange {
    const char* name;
    // Builds the scene and makes the change; returns the watched behaviour.
    std::function<Recorder*()> arrange;
    bool runsAfter;
};

class ObjectActivityTest : public SceneTest, public ::testing::WithParamInterface<ActivityChange> {};

Recorder* Watched(SceneObject* go) {
    auto* r = go->AddBehaviour<Recorder>();
    r->tag = "w";
    return r;
}

SceneObject* Inactive(const char* name) {
    SceneObject* go = SceneObject::Create(name);
    go->SetActive(false);
    return go;
}

TEST_P(ObjectActivityTest, ABehaviourRunsExactlyWhileItsObjectIsActiveInTheTree) {
    Recorder* watched = GetParam().arrange();
    ASSERT_NE(watched, nullptr);
    const bool active = watched->sceneObject()->activeInTree();
    ASSERT_EQ(active, GetParam().runsAfter) << "the row's object ends in the state the row says";
    for (int frame = 0; frame < 2; ++frame) {
        g_calls.clear();
        driver.Step();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "w.OnFrame"), active ? 1 : 0) << "frame " << frame;
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "w.OnAfterFrame"), active ? 1 : 0) << "frame " << frame;
        EXPECT_EQ(watched->IsRunning(), active);
        const std::vector<Recorder*> found = Scene::FindAll<Recorder>();
        EXPECT_EQ(std::count(found.begin(), found.end(), watched), active ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ObjectActivityTest,
    ::testing::Values(
        ActivityChange{"own_object_deactivated",
                       [] {
                           SceneObject* go = SceneObject::Create("go");
                           Recorder* w = Watched(go);
                           FrameDriver().Step();
                           go->SetActive(false);
                           return w;
                       },
                       false},
        ActivityChange{"grandparent_deactivated",
                       [] {
                           SceneObject* top = SceneObject::Create("top");
                           SceneObject* mid = SceneObject::Create("mid");
                           SceneObject* go = SceneObject::Create("go");
                           mid->SetParent(top);
                           go->SetParent(mid);
                           Recorder* w = Watched(go);
                           FrameDriver().Step();
                           top->SetActive(false);
                           return w;
                       },
                       false},
        ActivityChange{"grandparent_reactivated",
                       [] {
                           SceneObject* top = Inactive("top");
                           SceneObject* mid = SceneObject::Create("mid");
                           SceneObject* go = SceneObject::Create("go");
                           mid->SetParent(top);
                           go->SetParent(mid);
                           Recorder* w = Watched(go);
                           FrameDriver().Step();
                           top->SetActive(true);
                           return w;
                       },
                       true},
        ActivityChange{"hung_under_an_inactive_parent",
                       [] {
                           SceneObject* go = SceneObject::Create("go");
                           Recorder* w = Watched(go);
                           FrameDriver().Step();
                           go->SetParent(Inactive("holder"));
                           return w;
                       },
                       false},
        ActivityChange{"taken_from_an_inactive_parent",
                       [] {
                           SceneObject* go = SceneObject::Create("go");
                           go->SetParent(Inactive("holder"));
                           Recorder* w = Watched(go);
                           FrameDriver().Step();
                           go->SetParent(nullptr);
                           return w;
                       },
                       true},
        ActivityChange{"added_under_an_inactive_parent",
                       [] {
                           SceneObject* go = SceneObject::Create("go");
                           go->SetParent(Inactive("holder"));
                           return Watched(go);
                       },
                       false},
        ActivityChange{"copied_under_an_inactive_parent",
                       [] {
                           SceneObject* tmpl = SceneObject::CreateTemplate("template");
                           Watched(tmpl);
                           SceneObject* copy = SceneObject::CloneTemplate(tmpl, Inactive("holder"));
                           return copy->GetBehaviour<Recorder>();
                       },
                       false},
        ActivityChange{"inactive_child_of_a_copy_activated",
                       [] {
                           SceneObject* tmpl = SceneObject::CreateTemplate("template");
                           SceneObject* child = SceneObject::CreateTemplate("child");
                           child->SetParent(tmpl, false);
                           child->SetActive(false);
                           Watched(child);
                           SceneObject* copy = SceneObject::CloneTemplate(tmpl);
                           SceneObject* copiedChild = copy->children()[0];
                           FrameDriver().Step();
                           copiedChild->SetActive(true);
                           return copiedChild->GetBehaviour<Recorder>();
                       },
                       true}),
    [](const ::testing::TestParamInfo<ActivityChange>& row) { return std::string(row.param.name); });

}  // namespace
