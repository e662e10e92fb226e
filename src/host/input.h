#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

namespace host {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as the game sees it in the current frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, y down from the top
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads. Escape stands for the phone's back key; R and N are the window's
// shortcuts on the result pages (restart, next level); F1 shows and hides the debug overlay.
enum class KeyCode : std::uint8_t { Escape, R, N, F1 };
inline constexpr int keyCount = 4;

// A key pressed for the window's editing tools: a character ('a' to 'z', '0' to '9', ...;
// '\b' backspace, '\r' return), with Control held or not.
struct KeyPress {
    char key = 0;
    bool control = false;
};

// One change of the input as a back end (or a script) feeds it: the Feed* calls of Input, one
// each. A recorded list of them, fed again between the same frames, is the same play.
struct InputChange {
    enum class Kind : std::uint8_t { PointerPosition, PointerButton, TouchDown, TouchMove, TouchUp, Key, ScreenSize };
    Kind kind = Kind::PointerPosition;
    Vector2 position;  // pointer and touches: screen pixels
    bool down = false;  // pointer button and keys
    int fingerId = 0;   // touches
    KeyCode key = KeyCode::Escape;
    int width = 0, height = 0;  // screen size
};

// What the player does with pointer, fingers and keys, frame by frame.
//
// Positions are screen pixels with (0, 0) at the top left and y growing downwards, the
// convention of host::Camera::ScreenToWorld.
//
// Feeding: the window back end (from its events) and the headless script call the Feed*
// functions at any time. Everything fed before a frame's clock tick (Clock::Advance) is that
// frame's input; what is fed during a frame is the next frame's. So a back end feeds the
// events it polled, then advances the clock and runs the scene frame, and a script feeds
// and then steps. "Went down/up this frame" holds for exactly one frame. A press and a
// release fed between the same two frames (a quick click or tap) show as a press, held, in
// that frame and as the release in the next, so no tap is lost. Input fed before a frame
// that nobody read is not replayed later as an edge: only its final state (held, position,
// fingers) carries over.
class Input {
public:
    // --- Reading (game code) --------------------------------------------------------
    // The primary pointer button (mouse button 0, or the first finger): held now, went down
    // in this frame, went up in this frame. Other buttons read as never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The pointer's position in screen pixels.
    static Vector2 pointerPosition();

    static int touchCount();
    // The index-th finger in the order the fingers went down; a default Touch when out of range.
    static Touch GetTouch(int index);

    // How far the mouse wheel turned in this frame: positive away from the player (scroll up).
    static float wheelDelta();

    static bool GetKey(KeyCode key);
    // The keys pressed and the text typed (UTF-8) before this frame, since the previous one.
    static const std::vector<KeyPress>& KeyPresses();
    static const std::string& TypedText();
    // The secondary (right) mouse button, held now.
    static bool GetSecondaryButton();
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // --- Feeding (back ends and scripts) --------------------------------------------
    // The pointer moved to (x, y) with the primary button held or not.
    static void SetPointer(float x, float y, bool down);
    static void SetPointerPosition(float x, float y);
    static void SetPointerButton(bool down);
    // A finger went down, moved or came up; unknown fingers are ignored for Move and Up.
    static void TouchDown(int fingerId, float x, float y);
    static void TouchMove(int fingerId, float x, float y);
    static void TouchUp(int fingerId, float x, float y);
    static void SetKey(KeyCode key, bool down);
    static void FeedKeyPress(KeyPress press);
    static void FeedText(std::string_view utf8);
    static void SetSecondaryButton(bool down);
    // The wheel turned by `steps` notches (positive away from the player).
    static void FeedWheel(float steps);
    // Forwards to Screen::SetSize: the size the camera and the drag threshold measure against.
    static void SetScreenSize(int width, int height);

    // Feeds one change through the Feed* call of its kind.
    static void Feed(const InputChange& change);
    // Called after every change fed, whoever fed it (a replay recorder listens); none
    // (an empty function) stops listening. Reset does not remove it.
    static void SetFeedListener(std::function<void(const InputChange&)> listener);

    // Nothing held, nothing pending, no fingers (a fresh start; tests call it in SetUp).
    static void Reset();

    // --- Interface over the world ---------------------------------------------------
    // A panel painted over the board claims the screen points it covers, so that a press
    // there is the panel's and never also the board's. `covers` is asked per press.
    using ScreenClaim = std::function<bool(Vector2 screen)>;
    static void ClaimScreenArea(const void* owner, ScreenClaim covers);
    static void ReleaseScreenArea(const void* owner);
    // Whether some claimed area covers this screen point.
    static bool IsOverInterface(Vector2 screen);
};

}  // namespace host
