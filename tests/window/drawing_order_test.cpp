/*
 * Builds small scenes of sprites, lines, trails and particles and checks what the render pass
 * makes of them: which items it emits, in what order and with which vertices. Most tests collect a
 * draw list straight from the scene, and one goes through a renderer that records its calls. The
 * sorting layers, the sprite registry and the random stream are shared static state, so the tests
 * set them up or clear them around their own work. Trails and particles change as frames are
 * stepped, so those tests run a frame driver before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/scene_fixture.h"
#include "host/camera.h"
#include "host/draw_list.h"
#include "host/headless/frame_driver.h"
#include "host/headless/null_renderer.h"
#include "host/line_renderer.h"
#include "host/object.h"
#include "host/particle_system.h"
#include "host/random.h"
#include "host/render_pass.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/sorting_layers.h"
#include "host/sprite_renderer.h"
#include "host/clock.h"
#include "host/trail_renderer.h"
#include "ui/set_sorting_layer.h"

namespace {

class DrawingTest : public scene_test::HostFixture {
protected:
    DrawingTest() : HostFixture(3) {}

    // The list runs from back to front: a layer named earlier here is drawn earlier, whatever the
    // order numbers inside it.
    void SetUp() override {
        HostFixture::SetUp();
        host::SortingLayers::Set({"Background", "Default", "Chips", "Foreground"});
    }
    // The layer table is static and would outlive the test, so it is reset once the base fixture
    // has finished.
    void TearDown() override {
        HostFixture::TearDown();
        host::SortingLayers::Reset();
    }

    // The art name doubles as the object's name and the sprite's texture, which lets Order()
    // report sprites by the names the tests gave them.
    host::SpriteRenderer* Sprite(const std::string& art, const std::string& layer, int order, float z = 0,
                                 host::SceneObject* parent = nullptr) {
        host::SceneObject* go = host::SceneObject::Create(art);
        if (parent) go->SetParent(parent, false);
        go->SetLocalPosition({0, 0, z});
        auto* r = go->AddBehaviour<host::SpriteRenderer>();
        r->sprite = art;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }

    // Collects afresh on each call, so a change made to a renderer between two calls shows in the
    // second.
    static std::vector<std::string> Order() {
        host::DrawList list;
        host::RenderPass::Collect(list);
        std::vector<std::string> names;
        for (const host::DrawItem& i : list.items()) names.push_back(i.texture);
        return names;
    }
};

// Layer outranks order: "back" has order 100 yet comes first, "front" has -5 yet comes last. At
// equal layer and order the larger z is farther and goes first, so z 2 precedes z -1. Full ties
// follow the scene tree, where the child "second" comes right after its parent and before the next
// root.
TEST_F(DrawingTest, LayersThenOrderThenFarBeforeNearThenSceneOrder) {
    Sprite("front", "Foreground", -5);
    Sprite("chipHigh", "Chips", 3);
    Sprite("chipLowNear", "Chips", 1, -1);
    Sprite("chipLowFar", "Chips", 1, 2);
    Sprite("back", "Background", 100);
    host::SpriteRenderer* parent = Sprite("first", "Default", 0);
    Sprite("second", "Default", 0, 0, parent->sceneObject());
    Sprite("third", "Default", 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"back", "first", "second", "third", "chipLowFar", "chipLowNear",
                                                 "chipHigh", "front"}));
}

TEST_F(DrawingTest, UnknownLayerDrawsAsDefaultAndHiddenThingsDrawNothing) {
    Sprite("chip", "Chips", 0);
    // Created after "chip" but expected before it, which only holds if the unknown name sorts as
    // Default and not as Chips.
    Sprite("typo", "Chipz", 0);
    Sprite("back", "Background", 0);
    Sprite("hidden", "Chips", 0)->visible = false;
    Sprite("disabled", "Chips", 0)->SetEnabled(false);
    Sprite("inactive", "Chips", 0)->sceneObject()->SetActive(false);
    // This sprite is active itself; it is its inactive parent that must hide it.
    host::SpriteRenderer* under = Sprite("underInactive", "Chips", 0);
    host::SceneObject* off = host::SceneObject::Create("Off");
    off->SetActive(false);
    under->sceneObject()->SetParent(off, false);
    // A fully transparent sprite must yield no draw item at all.
    Sprite("clear", "Chips", 0)->color.a = 0;
    host::SceneObject::CreateTemplate("Template")->AddBehaviour<host::SpriteRenderer>()->sprite = "template";
    EXPECT_EQ(Order(), (std::vector<std::string>{"back", "typo", "chip"}));
}

TEST_F(DrawingTest, ChangingTheLayerMovesTheChipToTheFront) {
    host::SpriteRenderer* chip = Sprite("chip", "Chips", 0);
    Sprite("other", "Chips", 5);
    EXPECT_EQ(Order().back(), "other");
    chip->sortingLayerName = "Foreground";
    EXPECT_EQ(Order().back(), "chip");
}

TEST_F(DrawingTest, SetSortingLayerPicksTheRendererByType) {
    host::SceneObject* go = host::SceneObject::Create("Effect");
    auto* line = go->AddBehaviour<host::LineRenderer>();
    auto* trail = go->AddBehaviour<host::TrailRenderer>();
    auto* ps = go->AddBehaviour<host::ParticleSystem>();
    struct Case {
        SortingLayerType type;
        host::Drawable* expected;
    };
    for (const Case& c : {Case{SortingLayerType::Mesh, line}, Case{SortingLayerType::Trail, trail},
                          Case{SortingLayerType::Particle, ps}}) {
        // Puts all three back to a known state, since the previous case left its chosen renderer
        // at Foreground and 7.
        for (host::Drawable* d : std::vector<host::Drawable*>{line, trail, ps}) {
            d->sortingLayerName = "Default";
            d->sortingOrder = 0;
        }
        auto* setter = go->AddBehaviour<SetSortingLayer>();
        setter->type = c.type;
        setter->sortingLayerName = "Foreground";
        setter->sortingOrder = 7;
        setter->Refresh();
        for (host::Drawable* d : std::vector<host::Drawable*>{line, trail, ps}) {
            const bool chosen = d == c.expected;
            EXPECT_EQ(d->sortingLayerName, chosen ? "Foreground" : "Default") << static_cast<int>(c.type);
            EXPECT_EQ(d->sortingOrder, chosen ? 7 : 0);
        }
        // The setter is destroyed and a frame is run before the next case adds its own to the same
        // object.
        host::Behaviour::Destroy(setter);
        host::FrameDriver().Step();
    }
}

TEST_F(DrawingTest, TheNullBackEndGetsTheSortedFrame) {
    host::SceneObject* cam = host::SceneObject::Create("Camera");
    cam->AddBehaviour<host::Camera>();
    // Created in the reverse of the expected drawing order, so creation order alone could not
    // pass.
    Sprite("top", "Foreground", 0);
    Sprite("bottom", "Background", 0);
    host::NullRenderer r;
    r.record = true;
    host::RenderPass::Render(r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"sprite:bottom", "sprite:top"}));
}

TEST_F(DrawingTest, SpriteCornersFollowTheObjectsTransform) {
    // The registry is shared, so it is emptied before and after to keep "box" within this test.
    host::Sprite::ClearRegistry();
    host::SpriteAsset a;
    a.name = "box";
    a.width = 2;
    a.height = 1;
    host::Sprite::Register(a);
    host::SpriteRenderer* r = Sprite("box", "Default", 0);
    r->sceneObject()->SetLocalPosition({3, 4, 0});
    r->sceneObject()->SetLocalAngles({0, 0, 90});
    r->flipX = true;
    host::DrawList list;
    host::RenderPass::Collect(list);
    ASSERT_EQ(list.items().size(), 1u);
    const host::DrawVertex& topLeft = list.vertices()[0];
    // (-1, 0.5) turned a quarter to the left lands at (-0.5, -1) around (3, 4).
    EXPECT_NEAR(topLeft.position.x, 2.5f, 1e-4f);
    EXPECT_NEAR(topLeft.position.y, 3.0f, 1e-4f);
    // Flipping swaps the texture coordinates and leaves the corners in place: the left corner now
    // samples u = 1.
    EXPECT_EQ(topLeft.uv.x, 1.0f) << "mirrored";
    host::Sprite::ClearRegistry();
}

TEST_F(DrawingTest, TrailForgetsItsPointsWhenItsTimeIsZero) {
    host::SceneObject* go = host::SceneObject::Create("Chip");
    auto* trail = go->AddBehaviour<host::TrailRenderer>();
    trail->SetTime(0.5f);
    host::FrameDriver frames;
    // Five frames take under 0.1 s, well within the 0.5 s trail time, so the early points have not
    // expired yet.
    for (int i = 0; i < 5; ++i) {
        go->SetPosition({0, -0.2f * static_cast<float>(i), 0});
        frames.Step();
    }
    EXPECT_GE(trail->positionCount(), 4);
    trail->SetTime(0);
    frames.Step();
    EXPECT_EQ(trail->positionCount(), 0);
    host::DrawList list;
    host::RenderPass::Collect(list);
    EXPECT_TRUE(list.items().empty());
}

TEST_F(DrawingTest, ParticlesBurstDieOutAndNeverDrawOnTheGamesChance) {
    // The first number that seed 11 gives; the stream is then seeded again, so one draw by the
    // particles would shift the number read at the end.
    const auto before = [] {
        host::Random::InitState(11);
        return host::Random::NextUInt();
    }();
    host::Random::InitState(11);
    host::SceneObject* go = host::SceneObject::Create("Crush");
    auto* ps = go->AddBehaviour<host::ParticleSystem>();
    ps->duration = 0.2f;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 12}};
    ps->Play();
    host::FrameDriver frames;
    frames.Step();
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->IsAlive());
    frames.StepFrames(20);  // 0.35 s: still flying, no longer emitting
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // 41 frames in all, about 0.68 s, which is past the 0.5 s lifetime of particles born at time
    // 0.
    frames.StepFrames(20);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(host::Random::NextUInt(), before) << "the particles left the game's random stream alone";
}

TEST_F(DrawingTest, ParticlesOfOneSeedRepeat) {
    auto run = [] {
        // Empties the scene so that the second run does not also collect the first run's
        // particles.
        host::Scene::Clear();
        host::SceneObject* go = host::SceneObject::Create("Sparks");
        auto* ps = go->AddBehaviour<host::ParticleSystem>();
        ps->randomSeed = 42;
        ps->rateOverTime = 30;
        ps->duration = 1;
        // A range of speeds, so each particle's motion depends on the seeded random numbers.
        ps->startSpeed = {1, 3};
        host::FrameDriver().StepFrames(30);
        host::DrawList list;
        host::RenderPass::Collect(list);
        return std::vector<host::DrawVertex>(list.vertices().begin(), list.vertices().end());
    };
    const auto a = run();
    const auto b = run();
    // An empty result would make the comparison below pass without checking anything, and unequal
    // sizes would let it index past the end of b.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

}  // namespace
