#include <gtest/gtest.h>

#include "host/object.h"
#include "host/physics2d.h"
#include "host/time.h"

using namespace host;

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Time::Reset();
    }
    void TearDown() override { Scene::Clear(); }

    static Collider2D* Box(const char* name, Vector3 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->SetParent(parent, false);
        go->SetLocalPosition(pos);
        auto* c = go->AddComponent<Collider2D>();
        c->size = size;
        return c;
    }
};

TEST_F(Physics2DTest, BoxAndCircleCoverTheirArea) {
    Collider2D* box = Box("Box", {1, 1, 0}, {2, 1});
    GameObject* cgo = GameObject::Create("Circle");
    cgo->SetPosition({-3, 0, 0});
    auto* circle = cgo->AddComponent<Collider2D>();
    circle->shape = Collider2D::Shape::Circle;
    circle->radius = 1;

    struct Case { Vector2 p; Collider2D* expected; };
    const Case cases[] = {
        {{1, 1}, box},       {{1.99f, 1.49f}, box}, {{2.0f, 1.5f}, box},  // edge counts
        {{2.01f, 1}, nullptr}, {{1, 1.51f}, nullptr},
        {{-3, 0}, circle},   {{-3.7f, 0.7f}, circle}, {{-3.8f, 0.8f}, nullptr},
        {{10, 10}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(Physics2D::OverlapPoint(c.p), c.expected);
    }
}

TEST_F(Physics2DTest, ShapeFollowsParentScaleRotationAndOffset) {
    GameObject* board = GameObject::Create("Board");
    board->SetPosition({10, 0, 0});
    board->SetLocalScale({2, 2, 1});
    Collider2D* cell = Box("Cell", {1, 0, 0}, {1, 1}, board);  // world centre (12, 0), 2 x 2
    EXPECT_EQ(Physics2D::OverlapPoint({12.9f, 0.9f}), cell);
    EXPECT_EQ(Physics2D::OverlapPoint({13.1f, 0}), nullptr);
    cell->size = {2, 0.5f};
    cell->gameObject()->SetLocalEulerAngles({0, 0, 90});  // now 1 wide, 4 high in the world
    EXPECT_EQ(Physics2D::OverlapPoint({12, 1.9f}), cell);
    EXPECT_EQ(Physics2D::OverlapPoint({12.9f, 0}), nullptr);
    cell->offset = {1, 0};  // along the turned local x: world up
    EXPECT_EQ(Physics2D::OverlapPoint({12, 3.9f}), cell);
    EXPECT_EQ(Physics2D::OverlapPoint({12, -0.1f}), nullptr);
}

TEST_F(Physics2DTest, LastCreatedWinsWhereShapesOverlap) {
    Collider2D* cell = Box("Cell", {0, 0, 0}, {1, 1});
    Collider2D* chip = Box("Chip", {0, 0, 0}, {0.8f, 0.8f});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), chip);
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0}), cell);
    const auto all = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], chip);
    EXPECT_EQ(all[1], cell);
    const RaycastHit2D hit = Physics2D::HitAt({0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), chip->gameObject());
}

TEST_F(Physics2DTest, InactiveDisabledShrunkAndTemplateCollidersAreNotFound) {
    Collider2D* a = Box("A", {0, 0, 0}, {1, 1});
    a->SetEnabled(false);
    Collider2D* b = Box("B", {0, 0, 0}, {1, 1});
    b->gameObject()->SetActive(false);
    Collider2D* c = Box("C", {0, 0, 0}, {1, 1});
    c->gameObject()->SetLocalScale({0, 0, 0});
    GameObject::CreateTemplate("T")->AddComponent<Collider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), nullptr);
    EXPECT_FALSE(Physics2D::HitAt({0, 0}));
    c->gameObject()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
}

TEST_F(Physics2DTest, HitOfADestroyedColliderReadsAsNone) {
    Collider2D* a = Box("A", {0, 0, 0}, {1, 1});
    const RaycastHit2D hit = Physics2D::HitAt({0, 0});
    ASSERT_TRUE(hit);
    GameObject::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.gameObject(), nullptr);
}

}  // namespace
