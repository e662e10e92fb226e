#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/headless/frame_driver.h"
#include "host/kept_blocks.h"
#include "host/object.h"

using namespace host;

namespace {

class Marked : public Cloneable<Marked> {
public:
    int number = 0;
};

// Objects made and destroyed by a row's script, with the behaviours it expects in play: after
// every step the scene's list of every behaviour and FindAll must give exactly those, in
// creation order.
struct Lifetimes {
    FrameDriver* driver = nullptr;
    std::vector<SceneObject*> made;  // by number; nullptr once destroyed
    std::vector<Marked*> marks;

    void Make(int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject* go = SceneObject::Create("made");
            Marked* m = go->AddBehaviour<Marked>();
            m->number = static_cast<int>(made.size());
            made.push_back(go);
            marks.push_back(m);
        }
    }
    // A copy of a template holding `count` behaviours, each its own number.
    void Copy(int count) {
        SceneObject* original = SceneObject::CreateTemplate("original");
        for (int i = 0; i < count; ++i) original->AddBehaviour<Marked>();
        SceneObject* copy = SceneObject::CloneTemplate(original);
        SceneObject::DestroyNow(original);
        for (const auto& b : copy->behaviours()) {
            auto* m = static_cast<Marked*>(b.get());
            m->number = static_cast<int>(made.size());
            made.push_back(copy);
            marks.push_back(m);
        }
    }
    // Destroys number `i` at once, or at the end of the frame after.
    void Destroy(int i, bool now = true) {
        SceneObject* go = made[static_cast<std::size_t>(i)];
        ASSERT_NE(go, nullptr) << i;
        for (auto& m : made)
            if (m == go) m = nullptr;
        if (now) {
            SceneObject::DestroyNow(go);
        } else {
            SceneObject::Destroy(go);
            driver->Step();
        }
    }
    void DestroyRange(int from, int to) {  // from..to-1, in that order (to < from: downwards)
        for (int i = from; i != to; i += from < to ? 1 : -1) Destroy(i);
    }
    // Frames enough for the lists to be swept.
    void Frames(int count = 9) {
        for (int i = 0; i < count; ++i) driver->Step();
    }

    std::vector<const Behaviour*> Expected() const {
        std::vector<const Behaviour*> out;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i]) out.push_back(marks[i]);
        return out;
    }
    void Check(const char* when) const {
        const std::vector<const Behaviour*> expected = Expected();
        std::vector<const Behaviour*> all;
        for (Behaviour* b : Scene::Behaviours()) all.push_back(b);
        EXPECT_EQ(all, expected) << when;
        std::vector<const Behaviour*> found;
        for (Marked* m : Scene::FindAll<Marked>()) found.push_back(m);
        EXPECT_EQ(found, expected) << when;
        EXPECT_EQ(Scene::FindFirst<Marked>(), expected.empty() ? nullptr : expected.front()) << when;
        const std::vector<const void*> seen(expected.begin(), expected.end());
        EXPECT_TRUE(Scene::FindAllWouldGive<Marked>(seen)) << when;
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (!made[i]) continue;
            EXPECT_EQ(marks[i]->number, static_cast<int>(i)) << when;
        }
    }
};

struct LifetimeScript {
    const char* name;
    std::function<void(Lifetimes&)> run;  // calls Check after the steps that matter
};

void PrintTo(const LifetimeScript& script, std::ostream* os) { *os << script.name; }

class EveryBehaviourListTest : public ::testing::TestWithParam<LifetimeScript> {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

TEST_P(EveryBehaviourListTest, GivesTheBehavioursInPlayAsTheyComeAndGo) {
    Lifetimes l;
    l.driver = &driver;
    Scene::FindAll<Marked>();  // the type list exists from the start
    GetParam().run(l);
    l.Check("at the end");
    Scene::Clear();
    EXPECT_TRUE(Scene::Behaviours().empty());
}

// The list closes up once half of it is holes; each behaviour then has a new place in it,
// which its destruction must find.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EveryBehaviourListTest,
    ::testing::Values(
        LifetimeScript{"oldest_go_then_those_moved_up",
                       [](Lifetimes& l) {
                           l.Make(16);
                           l.DestroyRange(0, 10);
                           l.Check("ten of sixteen gone");
                           l.Frames();
                           l.Check("closed up");
                           l.DestroyRange(10, 13);
                       }},
        LifetimeScript{"newest_go_first",
                       [](Lifetimes& l) {
                           l.Make(16);
                           l.DestroyRange(15, 5);
                           l.Frames();
                           l.Check("closed up");
                           l.Destroy(0);
                           l.Destroy(2);
                       }},
        LifetimeScript{"every_other_then_more_made",
                       [](Lifetimes& l) {
                           l.Make(16);
                           for (int i = 0; i < 16; i += 2) l.Destroy(i);
                           l.Frames();
                           l.Make(4);
                           l.Check("made after closing up");
                           l.Destroy(1);
                           l.Destroy(15);
                           l.Destroy(17);
                           l.Frames();
                           l.Check("after more went");
                           l.Destroy(19);
                       }},
        LifetimeScript{"fewer_than_half_gone_stay_as_holes",
                       [](Lifetimes& l) {
                           l.Make(16);
                           l.Destroy(3);
                           l.Destroy(9);
                           l.Frames();
                           l.Check("holes kept");
                           l.DestroyRange(4, 9);
                           l.Frames();
                           l.Check("closed up");
                           l.Destroy(15);
                           l.Destroy(0);
                       }},
        LifetimeScript{"a_type_list_keeps_a_few_holes",  // closed up at one in eight
                       [](Lifetimes& l) {
                           l.Make(40);
                           l.Destroy(0);
                           l.Check("the first one gone");
                           l.Destroy(39);
                           l.Destroy(20);
                           l.Destroy(1);
                           l.Check("four gone");
                           l.Make(2);
                           l.Check("two made among the holes");
                           l.Destroy(2);
                           l.Check("the fifth gone: closed up");
                           l.Destroy(40);
                           l.Make(1);
                       }},
        LifetimeScript{"destroyed_at_the_end_of_frames",
                       [](Lifetimes& l) {
                           l.Make(12);
                           for (int i = 0; i < 12; i += 3) l.Destroy(i, false);
                           l.Frames();
                           l.Destroy(1, false);
                           l.Destroy(5, false);
                           l.Check("some go at the ends of frames");
                           l.Frames();
                           l.Destroy(11, false);
                       }},
        LifetimeScript{"copies_of_a_template",
                       [](Lifetimes& l) {
                           l.Copy(5);
                           l.Make(3);
                           l.Copy(4);
                           l.Destroy(0);  // the first copy and its five behaviours
                           l.Destroy(5);
                           l.Frames();
                           l.Check("closed up");
                           l.Copy(2);
                           l.Destroy(8);  // the second copy
                       }}),
    [](const ::testing::TestParamInfo<LifetimeScript>& row) { return std::string(row.param.name); });

// Asks, as it is destroyed, for the destruction of the next link of a chain: its object, or
// that link alone.
class Link : public Cloneable<Link> {
public:
    Link* next = nullptr;
    bool wholeObject = true;

protected:
    void OnDestroyed() override {
        if (!next) return;
        if (wholeObject) SceneObject::Destroy(next->sceneObject());
        else Behaviour::Destroy(next);
    }
};

class EndOfFrameDestructionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

// Each link asks for the next one while the end of the frame destroys it: the whole chain goes
// in that frame, frame after frame, however many the frame before destroyed, and the objects
// and behaviours left stay in play.
TEST_P(EndOfFrameDestructionTest, WhatTheGoingAskForGoesInTheSameFrame) {
    const bool wholeObjects = GetParam();
    SceneObject* keeper = SceneObject::Create("keeper");
    Link* kept = keeper->AddBehaviour<Link>();
    for (int length : {3, 1, 40, 2, 17}) {
        std::vector<Link*> chain;
        SceneObject* shared = SceneObject::Create("links");
        for (int i = 0; i < length; ++i) {
            SceneObject* go = wholeObjects ? SceneObject::Create("link") : shared;
            chain.push_back(go->AddBehaviour<Link>());
        }
        for (int i = 0; i + 1 < length; ++i) {
            chain[static_cast<std::size_t>(i)]->next = chain[static_cast<std::size_t>(i) + 1];
            chain[static_cast<std::size_t>(i)]->wholeObject = wholeObjects;
        }
        driver.Step();
        if (wholeObjects) SceneObject::Destroy(chain.front()->sceneObject());
        else Behaviour::Destroy(chain.front());
        driver.Step();
        const std::vector<Link*> left = Scene::FindAll<Link>();
        EXPECT_EQ(left, std::vector<Link*>{kept}) << "a chain of " << length;
        EXPECT_EQ(Scene::ObjectCount(), 2u) << "the keeper and the links' holder, after a chain of " << length;
        EXPECT_TRUE(shared->behaviours().empty()) << "a chain of " << length;
        SceneObject::DestroyNow(shared);
    }
    EXPECT_EQ(Scene::ObjectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Links, EndOfFrameDestructionTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "objects" : "behaviours");
                         });

// A behaviour of `kSize` bytes of its own that fills them with its number.
template <std::size_t kSize>
class Sized : public Cloneable<Sized<kSize>> {
public:
    void Fill(unsigned char number) {
        std::memset(bytes, number, kSize);
        own = number;
    }
    bool Holds() const {
        return std::all_of(std::begin(bytes), std::end(bytes), [this](unsigned char b) { return b == own; });
    }
    unsigned char bytes[kSize] = {};
    unsigned char own = 0;
};

class KeptBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::Clear(); }
    void TearDown() override { Scene::Clear(); }
};

// Blocks come back to be handed out again: each must go to one object at a time, of any size
// (those beyond the largest kept size go to the heap).
TEST_F(KeptBlocksTest, FreedBlocksGoToOneNewObjectEach) {
    struct Live {
        SceneObject* go;
        std::function<bool()> holds;
    };
    std::vector<Live> live;
    unsigned char number = 0;
    auto make = [&](int kind) {
        SceneObject* go = SceneObject::Create("sized");
        ++number;
        switch (kind % 4) {
            case 0: {
                auto* b = go->AddBehaviour<Sized<1>>();
                b->Fill(number);
                live.push_back({go, [b] { return b->Holds(); }});
                break;
            }
            case 1: {
                auto* b = go->AddBehaviour<Sized<40>>();
                b->Fill(number);
                live.push_back({go, [b] { return b->Holds(); }});
                break;
            }
            case 2: {
                auto* b = go->AddBehaviour<Sized<700>>();
                b->Fill(number);
                live.push_back({go, [b] { return b->Holds(); }});
                break;
            }
            default: {
                auto* b = go->AddBehaviour<Sized<3000>>();
                b->Fill(number);
                live.push_back({go, [b] { return b->Holds(); }});
                break;
            }
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 24; ++i) make(i + round);
        // Every third one goes, oldest first, so that sizes come back mixed.
        for (std::size_t i = 0; i < live.size();) {
            if ((i + static_cast<std::size_t>(round)) % 3 == 0) {
                SceneObject::DestroyNow(live[i].go);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (std::size_t i = 0; i < live.size(); ++i) EXPECT_TRUE(live[i].holds()) << "round " << round << ", " << i;
    }
}

TEST_F(KeptBlocksTest, ListsOverKeptBlocksKeepTheirValuesAsTheyGrowAndGo) {
    using Kept = std::vector<int, detail::KeptAllocator<int>>;
    std::vector<Kept> lists(8);
    for (int step = 0; step < 400; ++step) {
        Kept& l = lists[static_cast<std::size_t>(step * 5 % 8)];
        if (step % 7 == 0) {
            Kept().swap(l);  // its blocks go back
        } else {
            l.push_back(step);
        }
        for (const Kept& k : lists)
            for (std::size_t i = 1; i < k.size(); ++i) ASSERT_LT(k[i - 1], k[i]) << "step " << step;
    }
}

}  // namespace
