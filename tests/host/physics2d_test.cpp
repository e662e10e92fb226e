/*
 * Checks which HitArea a world point falls on. Tests build scene objects carrying hit areas, then
 * ask PointQuery for the winning area, the full list or a PointHit, and compare pointers. The
 * cases cover shape edges, parent transforms, overlap order, areas that must be skipped, and a hit
 * kept after its object is destroyed. Scene is static and is cleared around each test, so nothing
 * left over can win a query.
 */
#include <gtest/gtest.h>

#include "host/object.h"
#include "host/point_query.h"
#include "host/clock.h"

using namespace host;

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
    }
    void TearDown() override { Scene::Clear(); }

    static HitArea* Box(const char* name, Vector3 pos, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject* go = SceneObject::Create(name);
        // The parent is set before the position, so pos is relative to the parent when there is
        // one.
        if (parent) go->SetParent(parent, false);
        go->SetLocalPosition(pos);
        auto* c = go->AddBehaviour<HitArea>();
        c->size = size;
        return c;
    }
};

TEST_F(Physics2DTest, BoxAndCircleCoverTheirArea) {
    HitArea* box = Box("Box", {1, 1, 0}, {2, 1});
    SceneObject* cgo = SceneObject::Create("Circle");
    cgo->SetPosition({-3, 0, 0});
    auto* circle = cgo->AddBehaviour<HitArea>();
    circle->shape = HitArea::Shape::Circle;
    circle->radius = 1;

    struct Case { Vector2 p; HitArea* expected; };
    // The box spans x 0 to 2 and y 0.5 to 1.5. For the circle, (-3.7, 0.7) is about 0.99 from the
    // centre and inside; (-3.8, 0.8) is about 1.13 away and outside.
    const Case cases[] = {
        {{1, 1}, box},       {{1.99f, 1.49f}, box}, {{2.0f, 1.5f}, box},  // edge counts
        {{2.01f, 1}, nullptr}, {{1, 1.51f}, nullptr},
        {{-3, 0}, circle},   {{-3.7f, 0.7f}, circle}, {{-3.8f, 0.8f}, nullptr},
        {{10, 10}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(PointQuery::At(c.p), c.expected);
    }
}

TEST_F(Physics2DTest, ShapeFollowsParentScaleRotationAndOffset) {
    SceneObject* board = SceneObject::Create("Board");
    board->SetPosition({10, 0, 0});
    board->SetLocalScale({2, 2, 1});
    HitArea* cell = Box("Cell", {1, 0, 0}, {1, 1}, board);  // world centre (12, 0), 2 x 2
    EXPECT_EQ(PointQuery::At({12.9f, 0.9f}), cell);
    EXPECT_EQ(PointQuery::At({13.1f, 0}), nullptr);
    cell->size = {2, 0.5f};
    cell->sceneObject()->SetLocalAngles({0, 0, 90});  // now 1 wide, 4 high in the world
    EXPECT_EQ(PointQuery::At({12, 1.9f}), cell);
    EXPECT_EQ(PointQuery::At({12.9f, 0}), nullptr);
    // The parent's scale doubles the offset to 2, so the area moves from y -2..2 to y 0..4.
    cell->offset = {1, 0};  // along the turned local x: world up
    EXPECT_EQ(PointQuery::At({12, 3.9f}), cell);
    EXPECT_EQ(PointQuery::At({12, -0.1f}), nullptr);
}

TEST_F(Physics2DTest, LastCreatedWinsWhereShapesOverlap) {
    // Both areas share a position, so only creation order separates them. The chip reaches 0.4
    // from the centre and the cell 0.5, which leaves 0.45 to the cell alone.
    HitArea* cell = Box("Cell", {0, 0, 0}, {1, 1});
    HitArea* chip = Box("Chip", {0, 0, 0}, {0.8f, 0.8f});
    EXPECT_EQ(PointQuery::At({0, 0}), chip);
    EXPECT_EQ(PointQuery::At({0.45f, 0}), cell);
    // The list runs from newest to oldest, so its first entry is the one At returns.
    const auto all = PointQuery::AllAt({0, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], chip);
    EXPECT_EQ(all[1], cell);
    const PointHit hit = PointQuery::HitAt({0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject(), chip->sceneObject());
}

TEST_F(Physics2DTest, InactiveDisabledShrunkAndTemplateCollidersAreNotFound) {
    HitArea* a = Box("A", {0, 0, 0}, {1, 1});
    a->SetEnabled(false);
    HitArea* b = Box("B", {0, 0, 0}, {1, 1});
    b->sceneObject()->SetActive(false);
    HitArea* c = Box("C", {0, 0, 0}, {1, 1});
    // With zero scale the area shrinks to a point, and even a query exactly on that point must
    // miss.
    c->sceneObject()->SetLocalScale({0, 0, 0});
    SceneObject::CreateTemplate("T")->AddBehaviour<HitArea>();
    EXPECT_EQ(PointQuery::At({0, 0}), nullptr);
    EXPECT_EQ(PointQuery::At({0.2f, 0.2f}), nullptr);
    EXPECT_FALSE(PointQuery::HitAt({0, 0}));
    // Restoring the scale is enough to bring it back, while the other areas stay hidden.
    c->sceneObject()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(PointQuery::At({0, 0}), c);
}

TEST_F(Physics2DTest, HitOfADestroyedColliderReadsAsNone) {
    HitArea* a = Box("A", {0, 0, 0}, {1, 1});
    const PointHit hit = PointQuery::HitAt({0, 0});
    ASSERT_TRUE(hit);
    // The hit is not queried again: the same const object must turn false once its area is gone.
    SceneObject::DestroyNow(a->sceneObject());
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.sceneObject(), nullptr);
}

}  // namespace
