#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

namespace host {

class Behaviour;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as the game sees it in the current frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, y down from the top
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads. Escape stands for the phone's back key; R and N are the window's
// shortcuts on the result pages (restart, next level); F1 shows and hides the debug overlay;
// the arrows, Return, Space and Tab move the board cursor and the focus of the pages.
enum class KeyCode : std::uint8_t { Escape, R, N, F1, Up, Down, Left, Right, Return, Space, Tab };
inline constexpr int keyCount = 11;
// A key's name as the window system writes it ("Escape", "Return", "Up", ...): what scripts
// and recordings use. KeyFromName answers false for a name the game does not read.
std::string_view KeyName(KeyCode key);
bool KeyFromName(std::string_view name, KeyCode& key);

// A game controller's buttons by place (south is the bottom face button, the one that
// confirms; east the right one, that goes back), the D-pad, and the left stick pushed past
// half way, which counts as a button per direction.
enum class PadButton : std::uint8_t {
    South, East, West, North, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight,
    StickUp, StickDown, StickLeft, StickRight
};
inline constexpr int padButtonCount = 14;
// The controller layer's names ("a", "b", "x", "y", "back", "start", "dpup", ...; the stick's
// directions "stickup" ...).
std::string_view PadButtonName(PadButton button);
bool PadButtonFromName(std::string_view name, PadButton& button);

// What keys and controller buttons mean for moving around the board and the pages.
enum class Nav : std::uint8_t { Up, Down, Left, Right, Confirm, Cancel, Next };
// The device the player used last: the cursor and the focus show only after a key or a
// controller button, and the pointer hides them again.
enum class InputDevice : std::uint8_t { Pointer, Keyboard, Controller };

// A key pressed for the window's editing tools: a character ('a' to 'z', '0' to '9', ...;
// '\b' backspace, '\r' return), with Control held or not.
struct KeyPress {
    char key = 0;
    bool control = false;
};

// One change of the input as a back end (or a script) feeds it: the Feed* calls of Input, one
// each. A recorded list of them, fed again between the same frames, is the same play.
struct InputChange {
    enum class Kind : std::uint8_t {
        PointerPosition, PointerButton, TouchDown, TouchMove, TouchUp, Key, ScreenSize, PadButton
    };
    Kind kind = Kind::PointerPosition;
    Vector2 position;  // pointer and touches: screen pixels
    bool down = false;  // pointer button and keys
    int fingerId = 0;   // touches
    KeyCode key = KeyCode::Escape;
    int width = 0, height = 0;  // screen size
    PadButton pad = PadButton::South;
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
    // The mouse button is held, went down or came up in this frame, or the wheel turned: with
    // none of these a click or a scroll has nothing to act on.
    static bool PointerButtonOrWheel();

    static bool GetKey(KeyCode key);
    // The keys pressed and the text typed (UTF-8) before this frame, since the previous one.
    static const std::vector<KeyPress>& KeyPresses();
    static const std::string& TypedText();
    // The secondary (right) mouse button, held now.
    static bool GetSecondaryButton();
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);

    // A navigation command went down in this frame (from any key or button that means it),
    // and no reader before took it.
    static bool NavDown(Nav nav);
    // Some key or controller button went down in this frame: without one no NavDown holds.
    static bool AnyKeyDown();
    // Takes this frame's press of `nav`: later readers see none. For the one who acted on it.
    static void ConsumeNav(Nav nav);
    static InputDevice lastDevice();
    // Nothing was fed since this frame began and nothing of it lasts one frame only (no edges,
    // wheel, presses, text, fingers or taken commands): until more is fed every frame reads
    // exactly as this one, held keys and buttons still held.
    static bool Quiet();
    // Wakes `sleeper` (Behaviour::WakeFrames) at the next input fed, whatever it is, or at
    // Reset: for a behaviour that reads the input and sleeps while it is quiet. One watch lasts
    // until that wake.
    static void WakeOnInput(Behaviour* sleeper);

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
    static void SetPadButton(PadButton button, bool down);
    // The left stick at (x, y), each -1 to 1 with y down; past half way it presses the
    // stick's direction buttons.
    static void SetPadStick(float x, float y);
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
