#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "../support/window_fixture.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "host/app_window.h"
#include "host/headless/frame_driver.h"
#include "host/input.h"
#include "host/screen.h"
#include "host/sdl/sdl_window_factory.h"
#include "input/board_cursor.h"
#include "session/session_assistant.h"
#include "tools/assets_dir.h"
#include "tools/window_game.h"

// A game controller through the window's own event path: a virtual controller plugged into
// SDL, its buttons pressed as a player's thumb would, the window's events read as in play.

namespace {

class ControllerTest : public window_test::OffscreenWindowFixture {
protected:
    ControllerTest() : OffscreenWindowFixture(7) {}

    void SetUp() override {
        OffscreenWindowFixture::SetUp();
        OpenWindow();
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no controller layer on this machine";
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_TRUE(stick) << SDL_GetError();
    }

    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        if (window) window->PollEvents();
        OffscreenWindowFixture::TearDown();
    }

    // The window reads its events, then the game runs a frame, as in play.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents();
            driver.Step();
        }
    }

    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        Frames(2);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        Frames(2);
    }

    int device = -1;
    SDL_Joystick* stick = nullptr;
    host::FrameDriver driver{1.0 / 60.0};
};

TEST_F(ControllerTest, TheDpadMovesTheCursorAndTheSouthButtonSwapsAChip) {
    ASSERT_EQ(window_test::StartLevel(1, 7), "");
    Frames(150);  // the zoom has ended, the board is quiet
    ASSERT_TRUE(BoardCursor::main);
    ASSERT_FALSE(BoardCursor::main->shown);

    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_TRUE(BoardCursor::main->shown) << "the first press shows the cursor";
    EXPECT_EQ(host::Input::lastDevice(), host::InputDevice::Controller);
    const int x = BoardCursor::main->x, y = BoardCursor::main->y;
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(BoardCursor::main->x, x - 1);
    EXPECT_EQ(BoardCursor::main->y, y);

    // Pick the chip up and push it to the right: the swap starts as a drag's would.
    Slot* slot = FieldAssistant::main->GetSlot(x - 1, y);
    ASSERT_TRUE(slot && slot->GetChip());
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(BoardCursor::main->holding);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Frames(3);
    EXPECT_GT(SessionAssistant::main->animate, 0) << "the swap animation runs";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    Frames(2);
    EXPECT_FALSE(BoardCursor::main->holding);
}

TEST_F(ControllerTest, AControllerPulledOutLeavesNoButtonHeld) {
    Frames(1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    Frames(2);
    ASSERT_TRUE(host::Input::GetPadButton(host::PadButton::South));
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    Frames(2);
    EXPECT_FALSE(host::Input::GetPadButton(host::PadButton::South));
}

}  // namespace
