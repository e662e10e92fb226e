/*
 * Tests how the camera moves between the menu view and the board view, and how its orthographic
 * size is fitted to the board and the screen. The fixture puts a camera and its controller on one
 * scene object and a board holder on another. The holder starts without a field, so a test that
 * needs a board gives it one before asking for the zoom. Frames are then stepped until the glide
 * should be over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/scene_fixture.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "host/camera.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/clock.h"
#include "ui/field_camera.h"

namespace {

class FieldCameraTest : public scene_test::HostFixture {
protected:
    FieldCameraTest() : HostFixture(1) {}

    void SetUp() override {
        HostFixture::SetUp();
        host::Screen::SetSize(1080, 1920);
        host::SceneObject* go = host::SceneObject::Create("FieldCamera");
        camera = go->AddBehaviour<host::Camera>();
        fieldCamera = go->AddBehaviour<FieldCamera>();
        board = host::SceneObject::Create("FieldAssistant")->AddBehaviour<FieldAssistant>();
    }
    void TearDown() override {
        HostFixture::TearDown();
        // The screen size is static state that outlives the scene, so it is put back for later
        // tests.
        host::Screen::Reset();
    }
    void GiveBoard(int w, int h) { board->field = std::make_shared<Field>(w, h); }
    host::Vector3 Where() const { return fieldCamera->sceneObject()->position(); }

    host::Camera* camera = nullptr;
    FieldCamera* fieldCamera = nullptr;
    FieldAssistant* board = nullptr;
    host::FrameDriver driver;
};

TEST_F(FieldCameraTest, StartsOnTheMenuView) {
    EXPECT_EQ(FieldCamera::main, fieldCamera);
    EXPECT_EQ(Where(), FieldCamera::menuView);
    EXPECT_FLOAT_EQ(camera->orthographicSize, fieldCamera->defaultFOV);
}

struct FitCase {
    int screenW, screenH, boardW, boardH;
    float size;
};

class FieldCameraFit : public FieldCameraTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FieldCameraFit, TheBoardFitsTheScreen) {
    const FitCase c = GetParam();
    host::Screen::SetSize(c.screenW, c.screenH);
    EXPECT_NEAR(FieldCamera::FitSize(c.boardW, c.boardH), c.size, 0.01f);
}

// Where height decides, both rows come to 0.45 per board row: 9 x 0.45 = 4.05 and 12 x 0.45 = 5.4.
// The narrow 5 by 12 board is therefore fitted by height even on an upright screen.
INSTANTIATE_TEST_SUITE_P(Screens, FieldCameraFit,
                         ::testing::Values(FitCase{1080, 1920, 9, 9, 5.92f},  // width decides
                                           FitCase{1920, 1080, 9, 9, 4.05f},  // height decides
                                           FitCase{1080, 1920, 5, 12, 5.4f}));

TEST_F(FieldCameraTest, TheZoomToTheBoardEndsInAboutEightTenthsOfASecondWithTheClockStopped) {
    GiveBoard(9, 9);
    // With game time stopped, the glide can only end if it runs on time that the scale does not
    // touch.
    host::Clock::SetTimeScale(0);
    fieldCamera->ShowField();
    driver.StepFrames(40);  // 0.67 s: still gliding
    EXPECT_NE(Where(), FieldCamera::boardView);
    driver.StepFrames(15);  // 0.92 s
    EXPECT_EQ(Where(), FieldCamera::boardView);
    EXPECT_NEAR(camera->orthographicSize, 5.92f, 0.01f);
}

TEST_F(FieldCameraTest, TheZoomBackCanBeAwaitedAndReturnsToTheMenuView) {
    GiveBoard(9, 9);
    fieldCamera->ShowField();
    driver.StepFrames(60);
    // The routine is started as a task so that its handle can be asked whether it has ended; it
    // runs at once and is done within 60 frames, or one second.
    host::TaskRef back = fieldCamera->StartTask(fieldCamera->HideFieldRoutine());
    EXPECT_TRUE(back.IsRunning());
    driver.StepFrames(60);
    EXPECT_FALSE(back.IsRunning());
    EXPECT_EQ(Where(), FieldCamera::menuView);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2);
}

TEST_F(FieldCameraTest, WithoutABoardNeitherAZoomNorATurnMovesTheCamera) {
    fieldCamera->ShowField();
    // The turn is still recorded as Landscape although there is no board to fit, so only the
    // movement depends on the field.
    host::Screen::SetSize(1920, 1080);
    driver.StepFrames(60);
    EXPECT_EQ(Where(), FieldCamera::menuView);
    EXPECT_EQ(fieldCamera->currentOrientation, ScreenOrientation::Landscape);
}

TEST_F(FieldCameraTest, TurningTheScreenRefitsTheBoard) {
    GiveBoard(9, 9);
    fieldCamera->ShowField();
    driver.StepFrames(60);
    // ShowField is not called again: the camera has to notice the new size itself and go from 5.92
    // to 4.05.
    host::Screen::SetSize(1920, 1080);
    driver.StepFrames(60);
    EXPECT_NEAR(camera->orthographicSize, 4.05f, 0.01f);
}

}  // namespace
