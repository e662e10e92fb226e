#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/time.h"

using namespace host;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Cloneable<Recorder> {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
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
        Time::Reset();
        g_calls.clear();
    }
    void TearDown() override { Scene::Clear(); }
    FrameDriver driver;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndUpdatesInCreationOrder) {
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    a->tag = "a";  // Awake already ran under the default tag
    auto* b = GameObject::Create("b")->AddComponent<Recorder>();
    b->tag = "b";
    g_calls.clear();
    driver.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameAndRefsReadAsNone) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->SetParent(parent);
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> rec = child->AddComponent<Recorder>();
    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(rec);
    driver.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.OnDestroy"), g_calls.end());
}

TEST_F(SceneTest, StaleRefDoesNotResolveToAnObjectReusingItsSlot) {
    Ref<GameObject> old = GameObject::Create("old");
    GameObject::DestroyImmediate(old.Get());
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndWakesTheCopyOnly) {
    GameObject* tpl = GameObject::CreateTemplate("Chip_Red");
    tpl->SetLocalPosition({1, 2, 0});
    tpl->AddComponent<Recorder>()->tag = "tpl";
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(GameObject::Find("Chip_Red"), nullptr);  // templates are out of play
    GameObject* copy = GameObject::Instantiate(tpl);
    EXPECT_EQ(copy->name(), "Chip_Red");
    EXPECT_EQ(copy->position(), Vector3(1, 2, 0));
    EXPECT_EQ(copy->GetComponent<Recorder>()->tag, "tpl");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"tpl.Awake", "tpl.OnEnable"}));
    EXPECT_EQ(GameObject::Find("Chip_Red"), copy);
}

TEST_F(SceneTest, WorldPositionFollowsParentAndSurvivesReparenting) {
    GameObject* slot = GameObject::Create("Slot");
    slot->SetPosition({2, 3, 0});
    slot->SetLocalScale({2, 2, 1});
    GameObject* chip = GameObject::Create("Chip");
    chip->SetPosition({0, 2, 0});
    chip->SetParent(slot);
    EXPECT_EQ(chip->position(), Vector3(0, 2, 0));
    EXPECT_EQ(chip->localPosition(), Vector3(-1, -0.5f, 0));
    slot->SetPosition({3, 3, 0});
    EXPECT_EQ(chip->position(), Vector3(1, 2, 0));
}

TEST_F(SceneTest, DeactivatingCallsOnDisableAndReactivatingOnEnable) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>();
    g_calls.clear();
    go->SetActive(false);
    EXPECT_EQ(GameObject::Find("go"), nullptr);
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(SceneTest, SendMessageReachesHandlersAndReportsMissingReceiver) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>();
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_FALSE(go->SendMessage("Unknown", false));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Ping"), g_calls.end());
}

TEST_F(SceneTest, FindObjectsOfTypeSkipsInactive) {
    GameObject::Create("a")->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(Scene::FindObjectsOfType<Recorder>().size(), 1u);
}

}  // namespace
