#include <gtest/gtest.h>

#include "host/camera.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/time.h"

using namespace host;

namespace {

class HostCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear();
        Time::Reset();
        Screen::SetSize(800, 600);
        go = GameObject::Create("Camera");
        go->SetPosition({2, -1, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 3;  // 100 pixels per unit on a 600-pixel-high screen
    }
    void TearDown() override {
        Scene::Clear();
        Screen::Reset();
    }
    GameObject* go = nullptr;
    Camera* camera = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(HostCameraTest, MapsScreenCornersAndCentreWithYDown) {
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 100.0f);
    ExpectNear(camera->ScreenToWorldPoint({400, 300, 10}), {2, -1, 0});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {2 - 4, -1 + 3, 0});      // top left
    ExpectNear(camera->ScreenToWorldPoint({800, 600, 10}), {2 + 4, -1 - 3, 0});  // bottom right
    ExpectNear(camera->WorldToScreenPoint({2, 0, 0}), {400, 200, 10});           // up is smaller y
}

TEST_F(HostCameraTest, ScreenWorldRoundTrip) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 2.25f, 0}, {-3, 7, 1}, {10, -10, 10}};
    for (const Vector3& w : points) {
        const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
        ExpectNear(back, w);
    }
    camera->orthographicSize = 7.5f;
    go->SetPosition({-4, 3, -10});
    Screen::SetSize(720, 1280);
    for (const Vector3& w : points) ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w)), w);
}

TEST_F(HostCameraTest, MainIsTheFirstCameraUntilItIsDestroyed) {
    EXPECT_EQ(Camera::main, camera);
    GameObject* other = GameObject::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main, camera);
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(Camera::main, nullptr);
    (void)second;
}

}  // namespace
