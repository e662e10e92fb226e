/*
 * Collects input changes as they are fed and turns them into per-frame state that the game polls.
 * Pointer, touch, key and pad changes go through Queue, which stamps an Event with the clock's
 * frame count, stores it in the one shared State and wakes the sleepers; the feed listener is told
 * afterwards. The input getters call Sync first, and the first Sync after the frame count changes
 * runs BeginFrame, which applies the queued events in order and works out the edges. Wheel, key
 * presses and text wait in pending fields of their own, while the secondary button and the screen
 * size apply at once. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "host/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "host/screen.h"
#include "host/clock.h"
#include "host/object.h"

namespace host {

namespace {

// Held lasts until a change is applied, while down and up are cleared when the next frame begins.
// Both edges can be true together: a held button released and pressed again between two frames
// shows up and down at once, and ends held.
struct Button {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

// Key covers controller buttons too; the index in Event::button tells the two apart.
enum class EventKind : std::uint8_t { PointerPosition, PointerButton, TouchDown, TouchMove, TouchUp, Key };

// Each kind fills only its own fields: pointer moves use position, the pointer button uses down,
// touches use fingerId and position, and keys use button and down.
struct Event {
    std::int64_t stamp = 0;  // Clock::frameCount() when fed
    EventKind kind = EventKind::PointerPosition;
    int fingerId = 0;
    Vector2 position;
    bool down = false;
    std::size_t button = 0;  // keys and controller buttons: index into State::keys
};

// Keys first, then the controller's buttons, in one array of buttons.
constexpr int buttonCount = keyCount + padButtonCount;
// Pad buttons follow the 11 keys, so South is index 11 and StickRight, the last, is 11 + 13 = 24.
std::size_t PadIndex(PadButton b) { return static_cast<std::size_t>(keyCount) + static_cast<std::size_t>(b); }

// Holds both what the current frame reads and what waits for the next one. Reset replaces it
// whole, so anything that must outlive a Reset (listener, screen claims) is kept outside it.
struct State {
    // Starts at -1 so that the first Sync sees a different count from the clock's and begins a
    // frame.
    std::int64_t frame = -1;  // frame the current state belongs to
    Vector2 pointer;
    Button button;
    std::array<Button, buttonCount> keys;
    // Indexed by the value of Nav, so its size must match the number of commands there.
    std::array<bool, 7> navTaken{};  // by Nav, this frame
    bool anyKeyDown = false;         // some key or pad button went down this frame
    InputDevice device = InputDevice::Pointer;
    std::array<bool, 4> stickHeld{};  // the stick's up, down, left, right as fed
    std::vector<Touch> touches;
    std::vector<Event> pending;
    float wheel = 0;         // this frame's wheel turn
    float pendingWheel = 0;  // fed since the last frame began
    std::vector<KeyPress> presses, pendingPresses;
    std::string text, pendingText;
    bool secondary = false;
    // Nothing of the above needs clearing when a frame begins: no edges, wheel, presses, text,
    // fingers, taken commands or input waiting. Cleared by everything that feeds or takes.
    bool settled = false;
};

State state;

State& S() { return state; }

// The sleepers waiting for input.
std::vector<Ref<Behaviour>> inputWatchers;

// Something was fed: whoever waits for input wakes (before the frame that reads it).
inline void Fed() {
    // Without this the next BeginFrame would return early and leave the new input unread.
    S().settled = false;
    if (inputWatchers.empty()) return;
    for (const Ref<Behaviour>& w : inputWatchers)
        if (Behaviour* b = w.Get()) b->WakeFrames();
    // The watch is for one wake only; a behaviour that goes back to sleep has to call WakeOnInput
    // again.
    inputWatchers.clear();
}

Button& KeyButton(State& s, KeyCode key) { return s.keys[static_cast<std::size_t>(key)]; }

// Indexed by KeyCode, so the order must follow the enum; KeyFromName turns the position back into
// the key.
constexpr std::string_view keyNames[keyCount]{"Escape", "R", "N", "F1", "Up", "Down", "Left", "Right",
                                               "Return", "Space", "Tab"};
// Indexed by PadButton in the enum's order, as keyNames is by KeyCode.
constexpr std::string_view padNames[padButtonCount]{"a", "b", "x", "y", "back", "start", "dpup", "dpdown",
                                                    "dpleft", "dpright", "stickup", "stickdown", "stickleft",
                                                    "stickright"};

// Which keys and buttons mean each navigation command.
struct NavBinding {
    Nav nav;
    KeyCode keys[2];
    // Array slots left out of a binding are zero, which is KeyCode::Escape or PadButton::South, so
    // the counts must keep NavDown from reading them. With a count of 2 for Up's single key,
    // Escape would also move up.
    int keyCount;
    PadButton pads[3];
    int padCount;
};
constexpr NavBinding navBindings[]{
    {Nav::Up, {KeyCode::Up}, 1, {PadButton::DpadUp, PadButton::StickUp}, 2},
    {Nav::Down, {KeyCode::Down}, 1, {PadButton::DpadDown, PadButton::StickDown}, 2},
    {Nav::Left, {KeyCode::Left}, 1, {PadButton::DpadLeft, PadButton::StickLeft}, 2},
    {Nav::Right, {KeyCode::Right}, 1, {PadButton::DpadRight, PadButton::StickRight}, 2},
    {Nav::Confirm, {KeyCode::Return, KeyCode::Space}, 2, {PadButton::South}, 1},
    {Nav::Cancel, {KeyCode::Escape}, 1, {PadButton::East, PadButton::Start}, 2},
    {Nav::Next, {KeyCode::Tab}, 1, {PadButton::Back}, 1},
};

// Applies a button change; returns false when the change must wait for the next frame
// (a release right after a press that this frame already shows).
bool ApplyButton(Button& b, bool down, bool fresh) {
    // A repeated press or release changes nothing and raises no edge, so key repeat from a back
    // end does not read as new presses.
    if (down == b.held) return true;
    if (!down && b.down) return false;
    b.held = down;
    // A change that is not fresh still sets held, but no one sees it as happening in this frame.
    if (fresh) (down ? b.down : b.up) = true;
    return true;
}

// Ended and canceled fingers stay in the list until the next frame begins, so they are passed over
// here. A finger that lifts and lands again between two frames therefore gets a second entry with
// the same id.
Touch* FindTouch(State& s, int fingerId) {
    for (auto& t : s.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// The first reading in a frame: makes everything fed before this frame's clock tick the
// frame's input.
void BeginFrame() {
    State& s = S();
    const std::int64_t frame = Clock::frameCount();
    s.frame = frame;
    // The frame number is stored before this return, so later reads in the same frame skip
    // BeginFrame altogether.
    if (s.settled) return;  // a fresh frame would read exactly as the last one

    s.button.down = s.button.up = false;
    s.wheel = s.pendingWheel;
    s.pendingWheel = 0;
    s.presses = std::move(s.pendingPresses);
    // A moved-from vector is only guaranteed to be valid, not empty, hence the explicit clear; the
    // same goes for the text below.
    s.pendingPresses.clear();
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    for (Button& k : s.keys) k.down = k.up = false;
    s.navTaken.fill(false);
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Fingers still down count as resting until one of this frame's events says otherwise.
    for (auto& t : s.touches) t.phase = TouchPhase::Stationary;

    std::vector<Event> keep;
    std::unordered_set<int> deferredFingers;
    // The pointer and the keys each hold back as a group, fingers one by one, so a quick click
    // does not delay a key press fed after it.
    bool pointerDeferred = false, keyDeferred = false;
    for (Event& e : s.pending) {
        // Fed during this frame: the next frame's input. (A stamp ahead of the clock means
        // the clock was reset; that input is simply taken now.)
        if (e.stamp == frame) {
            keep.push_back(e);
            continue;
        }
        // Edges are raised only for input fed in the frame just before. An event stamped 7 is
        // fresh in frame 8; if nothing reads or feeds until frame 10, it only updates the held
        // state and position.
        const bool fresh = e.stamp == frame - 1 || e.stamp > frame;
        auto defer = [&] {
            // The new stamp makes the event fresh in the next frame. Press and release both
            // stamped 7: frame 8 shows the press and restamps the release 8, and frame 9 shows the
            // release, since 8 == 9 - 1.
            e.stamp = frame;
            keep.push_back(e);
        };
        switch (e.kind) {
        case EventKind::PointerPosition:
            // Once a release waits, later moves wait behind it. For a click at (10, 10) followed
            // by a move to (50, 50), the press frame still reads (10, 10).
            if (pointerDeferred) {
                defer();
            } else {
                // A back end may repeat the same position; only a real move takes the device away
                // from the keyboard or controller.
                if (e.position.x != s.pointer.x || e.position.y != s.pointer.y) s.device = InputDevice::Pointer;
                s.pointer = e.position;
            }
            break;
        case EventKind::PointerButton:
            if (pointerDeferred || !ApplyButton(s.button, e.down, fresh)) {
                pointerDeferred = true;
                defer();
            } else {
                s.device = InputDevice::Pointer;
            }
            break;
        case EventKind::Key:
            // After one deferred release every later key or pad event waits too, whichever button
            // it is for, so their order is kept.
            if (keyDeferred || !ApplyButton(s.keys[e.button], e.down, fresh)) {
                keyDeferred = true;
                defer();
            } else if (e.down) {
                s.device = e.button < static_cast<std::size_t>(keyCount) ? InputDevice::Keyboard : InputDevice::Controller;
            }
            break;
        case EventKind::TouchDown:
            if (deferredFingers.contains(e.fingerId)) {
                defer();
            } else if (Touch* t = FindTouch(s, e.fingerId)) {
                t->position = e.position;  // a second down for a finger already down: a move
            } else {
                s.touches.push_back({e.fingerId, e.position, fresh ? TouchPhase::Began : TouchPhase::Stationary});
            }
            break;
        case EventKind::TouchMove:
            if (deferredFingers.contains(e.fingerId)) {
                defer();
            } else if (Touch* t = FindTouch(s, e.fingerId)) {
                t->position = e.position;
                // Began wins over Moved: a finger that lands and slides before the frame reads as
                // Began at its latest position.
                if (fresh && t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchUp:
            if (deferredFingers.contains(e.fingerId)) {
                defer();
            } else if (Touch* t = FindTouch(s, e.fingerId)) {
                if (t->phase == TouchPhase::Began) {
                    // A quick tap has to show Began for one frame, so the lift waits, and so do
                    // later events of this finger; other fingers carry on.
                    deferredFingers.insert(e.fingerId);
                    defer();
                } else if (fresh) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                } else {
                    const int id = e.fingerId;
                    // The lift is too old to show as Ended, so the finger just disappears.
                    std::erase_if(s.touches, [id](const Touch& x) { return x.fingerId == id; });
                }
            }
            break;
        }
    }
    s.pending = std::move(keep);
    s.anyKeyDown = std::any_of(s.keys.begin(), s.keys.end(), [](const Button& k) { return k.down; });
    const bool anyKeyUp = std::any_of(s.keys.begin(), s.keys.end(), [](const Button& k) { return k.up; });
    // Negative zero counts as a turn, because the next frame would read plain zero and so not
    // exactly the same.
    const auto noTurn = [](float w) { return w == 0 && !std::signbit(w); };
    // Held buttons do not prevent settling, but a finger does even when it rests. This must come
    // last, after pending has been replaced and the edges are known.
    s.settled = s.pending.empty() && s.touches.empty() && !s.button.down && !s.button.up && noTurn(s.wheel) &&
                noTurn(s.pendingWheel) && s.presses.empty() && s.pendingPresses.empty() && s.text.empty() &&
                s.pendingText.empty() && !s.anyKeyDown && !anyKeyUp;
}

// Makes the input fed before this frame's clock tick the current frame's input.
inline void Sync() {
    if (state.frame != Clock::frameCount()) BeginFrame();
}

std::function<void(const InputChange&)>& Listener() {
    static std::function<void(const InputChange&)> listener;
    return listener;
}

void Tell(const InputChange& change) {
    if (Listener()) Listener()(change);
}

// Fed has to come after Sync, because the BeginFrame inside Sync may set settled, and the queued
// event would then be skipped next frame.
void Queue(Event e) {
    Sync();  // commits older input first, so the queue never grows while nobody reads
    e.stamp = Clock::frameCount();
    S().pending.push_back(e);
    Fed();
}

}  // namespace

bool Input::GetMouseButton(int button) {
    Sync();
    return button == 0 && S().button.held;
}

bool Input::GetMouseButtonDown(int button) {
    Sync();
    return button == 0 && S().button.down;
}

bool Input::GetMouseButtonUp(int button) {
    Sync();
    return button == 0 && S().button.up;
}

Vector2 Input::pointerPosition() {
    Sync();
    return S().pointer;
}

int Input::touchCount() {
    Sync();
    return static_cast<int>(S().touches.size());
}

// The default Touch has finger 0 and phase Began, so it looks like a real one; callers check
// touchCount first.
Touch Input::GetTouch(int index) {
    Sync();
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<std::size_t>(index)];
}

float Input::wheelDelta() {
    Sync();
    return S().wheel;
}

bool Input::PointerButtonOrWheel() {
    Sync();
    const State& s = S();
    return s.button.held || s.button.down || s.button.up || s.wheel != 0;
}

// Turns add up until a frame begins: 1 then 2 reads as 3, and 1 then -1 cancels out.
void Input::FeedWheel(float steps) {
    S().pendingWheel += steps;
    Fed();
}

bool Input::GetKey(KeyCode key) {
    Sync();
    return KeyButton(S(), key).held;
}

bool Input::GetKeyDown(KeyCode key) {
    Sync();
    return KeyButton(S(), key).down;
}

bool Input::GetKeyUp(KeyCode key) {
    Sync();
    return KeyButton(S(), key).up;
}

// Position goes first so that the button change is read at the new place; the listener hears two
// changes.
void Input::SetPointer(float x, float y, bool down) {
    SetPointerPosition(x, y);
    SetPointerButton(down);
}

void Input::SetPointerPosition(float x, float y) {
    Event e;
    e.kind = EventKind::PointerPosition;
    e.position = {x, y};
    Queue(e);
    Tell({InputChange::Kind::PointerPosition, {x, y}});
}

void Input::SetPointerButton(bool down) {
    Event e;
    e.kind = EventKind::PointerButton;
    e.down = down;
    Queue(e);
    Tell({InputChange::Kind::PointerButton, {}, down});
}

namespace {
void FeedTouch(EventKind kind, InputChange::Kind change, int fingerId, float x, float y) {
    Event e;
    e.kind = kind;
    e.fingerId = fingerId;
    e.position = {x, y};
    Queue(e);
    Tell({change, {x, y}, false, fingerId});
}
}  // namespace

void Input::TouchDown(int fingerId, float x, float y) {
    FeedTouch(EventKind::TouchDown, InputChange::Kind::TouchDown, fingerId, x, y);
}
void Input::TouchMove(int fingerId, float x, float y) {
    FeedTouch(EventKind::TouchMove, InputChange::Kind::TouchMove, fingerId, x, y);
}
void Input::TouchUp(int fingerId, float x, float y) {
    FeedTouch(EventKind::TouchUp, InputChange::Kind::TouchUp, fingerId, x, y);
}

void Input::SetKey(KeyCode key, bool down) {
    Event e;
    e.kind = EventKind::Key;
    e.button = static_cast<std::size_t>(key);
    e.down = down;
    Queue(e);
    Tell({InputChange::Kind::Key, {}, down, 0, key});
}

void Input::SetPadButton(PadButton button, bool down) {
    Event e;
    e.kind = EventKind::Key;
    e.button = PadIndex(button);
    e.down = down;
    Queue(e);
    InputChange change{InputChange::Kind::PadButton, {}, down};
    change.pad = button;
    Tell(change);
}

void Input::SetPadStick(float x, float y) {
    State& s = S();
    // A direction presses when the stick passes half way and lets go below a third, so a
    // stick resting near the line does not chatter.
    const float along[4]{-y, y, -x, x};
    const PadButton buttons[4]{PadButton::StickUp, PadButton::StickDown, PadButton::StickLeft, PadButton::StickRight};
    for (std::size_t i = 0; i < 4; ++i) {
        const bool is = s.stickHeld[i] ? along[i] > 0.33f : along[i] > 0.5f;
        if (is == s.stickHeld[i]) continue;
        s.stickHeld[i] = is;
        SetPadButton(buttons[i], is);
    }
}

bool Input::GetPadButton(PadButton button) {
    Sync();
    return S().keys[PadIndex(button)].held;
}

bool Input::GetPadButtonDown(PadButton button) {
    Sync();
    return S().keys[PadIndex(button)].down;
}

bool Input::NavDown(Nav nav) {
    Sync();
    State& s = S();
    // The anyKeyDown test spares the search in the many frames without a press.
    if (!s.anyKeyDown || s.navTaken[static_cast<std::size_t>(nav)]) return false;
    for (const NavBinding& b : navBindings) {
        if (b.nav != nav) continue;
        for (int i = 0; i < b.keyCount; ++i)
            if (KeyButton(s, b.keys[i]).down) return true;
        for (int i = 0; i < b.padCount; ++i)
            if (s.keys[PadIndex(b.pads[i])].down) return true;
    }
    return false;
}

bool Input::AnyKeyDown() {
    Sync();
    return S().anyKeyDown;
}

// Marks the command, not the key: GetKeyDown still reports the press, and another key for the same
// command is hidden as well until the next frame.
void Input::ConsumeNav(Nav nav) {
    Sync();
    S().navTaken[static_cast<std::size_t>(nav)] = true;
    S().settled = false;
}

InputDevice Input::lastDevice() {
    Sync();
    return S().device;
}

// Settled is worked out when a frame begins and cleared by any feed, so this turns false as soon
// as something is fed, even though that input is read only in the next frame.
bool Input::Quiet() {
    Sync();
    return S().settled;
}

void Input::WakeOnInput(Behaviour* sleeper) {
    // Asking again while already waiting adds nothing, so a behaviour may call this every time it
    // goes to sleep.
    for (const Ref<Behaviour>& w : inputWatchers)
        if (w.Get() == sleeper) return;
    inputWatchers.emplace_back(sleeper);
}

std::string_view KeyName(KeyCode key) { return keyNames[static_cast<std::size_t>(key)]; }

// An unknown name leaves `key` as it was.
bool KeyFromName(std::string_view name, KeyCode& key) {
    for (int k = 0; k < keyCount; ++k)
        if (keyNames[k] == name) {
            key = static_cast<KeyCode>(k);
            return true;
        }
    return false;
}

std::string_view PadButtonName(PadButton button) { return padNames[static_cast<std::size_t>(button)]; }

bool PadButtonFromName(std::string_view name, PadButton& button) {
    for (int b = 0; b < padButtonCount; ++b)
        if (padNames[b] == name) {
            button = static_cast<PadButton>(b);
            return true;
        }
    return false;
}

void Input::SetScreenSize(int width, int height) {
    Screen::SetSize(width, height);
    Fed();
    InputChange change{InputChange::Kind::ScreenSize};
    change.width = width;
    change.height = height;
    Tell(change);
}

// Goes through the public setters, so fed changes follow the same frame rules as live ones and are
// reported to the listener too.
void Input::Feed(const InputChange& c) {
    switch (c.kind) {
        case InputChange::Kind::PointerPosition: SetPointerPosition(c.position.x, c.position.y); break;
        case InputChange::Kind::PointerButton: SetPointerButton(c.down); break;
        case InputChange::Kind::TouchDown: TouchDown(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::TouchMove: TouchMove(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::TouchUp: TouchUp(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::Key: SetKey(c.key, c.down); break;
        case InputChange::Kind::PadButton: SetPadButton(c.pad, c.down); break;
        case InputChange::Kind::ScreenSize: SetScreenSize(c.width, c.height); break;
    }
}

void Input::SetFeedListener(std::function<void(const InputChange&)> listener) { Listener() = std::move(listener); }

// The fresh State has frame -1, so the next read begins a frame anew. Fed wakes the sleepers,
// whose last view of the input no longer holds.
void Input::Reset() {
    S() = State{};
    Fed();
}

// The reference points into the shared State, and its contents are replaced when a later frame
// begins; copy what must last longer.
const std::vector<KeyPress>& Input::KeyPresses() {
    Sync();
    return S().presses;
}

const std::string& Input::TypedText() {
    Sync();
    return S().text;
}

bool Input::GetSecondaryButton() {
    Sync();
    return S().secondary;
}

void Input::FeedKeyPress(KeyPress press) {
    // Begins the current frame first if nobody has read it yet; otherwise its first read would
    // take this press as its own instead of leaving it to the next frame.
    Sync();
    S().pendingPresses.push_back(press);
    Fed();
}

void Input::FeedText(std::string_view utf8) {
    Sync();
    S().pendingText += utf8;
    Fed();
}

// Has no queue and no edges: the new state reads back at once, within the same frame.
void Input::SetSecondaryButton(bool down) {
    S().secondary = down;
    Fed();
}

namespace {
std::vector<std::pair<const void*, Input::ScreenClaim>>& Claims() {
    static std::vector<std::pair<const void*, Input::ScreenClaim>> claims;
    return claims;
}
}  // namespace

void Input::ClaimScreenArea(const void* owner, ScreenClaim covers) {
    // Keeps one claim per owner, so claiming again replaces the old test. A claim lasts until its
    // owner releases it, so whatever `covers` refers to must live that long.
    ReleaseScreenArea(owner);
    Claims().emplace_back(owner, std::move(covers));
}

void Input::ReleaseScreenArea(const void* owner) {
    std::erase_if(Claims(), [owner](const auto& claim) { return claim.first == owner; });
}

bool Input::IsOverInterface(Vector2 screen) {
    for (const auto& [owner, covers] : Claims())
        if (covers && covers(screen)) return true;
    return false;
}

}  // namespace host
