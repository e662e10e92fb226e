/*
 * Checks how a camera maps screen pixels to world points and back, and which camera counts as the
 * current one. The fixture picks a screen and a camera size that give a round scale, so that the
 * expected points can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "host/camera.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/clock.h"

using namespace host;

namespace {

class HostCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        Screen::SetSize(800, 600);
        go = SceneObject::Create("Camera");
        go->SetPosition({2, -1, -10});
        camera = go->AddBehaviour<Camera>();
        // The size is half the visible height: 6 units share 600 pixels, and 800 pixels show 8
        // units across.
        camera->orthographicSize = 3;  // 100 pixels per unit on a 600-pixel-high screen
    }
    void TearDown() override {
        Scene::Clear();
        Screen::Reset();
    }
    SceneObject* go = nullptr;
    Camera* camera = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The z handed to ScreenToWorld is the distance in front of the camera, so 10 from z -10 lands on
// z 0.
TEST_F(HostCameraTest, MapsScreenCornersAndCentreWithYDown) {
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 100.0f);
    ExpectNear(camera->ScreenToWorld({400, 300, 10}), {2, -1, 0});
    ExpectNear(camera->ScreenToWorld({0, 0, 10}), {2 - 4, -1 + 3, 0});      // top left
    ExpectNear(camera->ScreenToWorld({800, 600, 10}), {2 + 4, -1 - 3, 0});  // bottom right
    ExpectNear(camera->WorldToScreen({2, 0, 0}), {400, 200, 10});           // up is smaller y
}

TEST_F(HostCameraTest, ScreenWorldRoundTrip) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 2.25f, 0}, {-3, 7, 1}, {10, -10, 10}};
    for (const Vector3& w : points) {
        const Vector3 back = camera->ScreenToWorld(camera->WorldToScreen(w));
        ExpectNear(back, w);
    }
    // A new size, place and screen shape, to show that the round trip does not hang on the
    // fixture's numbers.
    camera->orthographicSize = 7.5f;
    go->SetPosition({-4, 3, -10});
    Screen::SetSize(720, 1280);
    for (const Vector3& w : points) ExpectNear(camera->ScreenToWorld(camera->WorldToScreen(w)), w);
}

// The second camera does not move up when the first one goes: current is then null.
TEST_F(HostCameraTest, MainIsTheFirstCameraUntilItIsDestroyed) {
    EXPECT_EQ(Camera::current, camera);
    SceneObject* other = SceneObject::Create("Other");
    Camera* second = other->AddBehaviour<Camera>();
    EXPECT_EQ(Camera::current, camera);
    SceneObject::DestroyNow(go);
    EXPECT_EQ(Camera::current, nullptr);
    (void)second;
}

}  // namespace
