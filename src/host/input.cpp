#include "host/input.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "host/screen.h"
#include "host/clock.h"

namespace host {

namespace {

struct Button {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

enum class EventKind : std::uint8_t { PointerPosition, PointerButton, TouchDown, TouchMove, TouchUp, Key };

struct Event {
    std::int64_t stamp = 0;  // Clock::frameCount() when fed
    EventKind kind = EventKind::PointerPosition;
    int fingerId = 0;
    Vector2 position;
    bool down = false;
    KeyCode key = KeyCode::Escape;
};

struct State {
    std::int64_t frame = -1;  // frame the current state belongs to
    Vector2 pointer;
    Button button;
    std::array<Button, keyCount> keys;
    std::vector<Touch> touches;
    std::vector<Event> pending;
    float wheel = 0;         // this frame's wheel turn
    float pendingWheel = 0;  // fed since the last frame began
    std::vector<KeyPress> presses, pendingPresses;
    std::string text, pendingText;
    bool secondary = false;
};

State& S() {
    static State s;
    return s;
}

Button& KeyButton(State& s, KeyCode key) { return s.keys[static_cast<std::size_t>(key)]; }

// Applies a button change; returns false when the change must wait for the next frame
// (a release right after a press that this frame already shows).
bool ApplyButton(Button& b, bool down, bool fresh) {
    if (down == b.held) return true;
    if (!down && b.down) return false;
    b.held = down;
    if (fresh) (down ? b.down : b.up) = true;
    return true;
}

Touch* FindTouch(State& s, int fingerId) {
    for (auto& t : s.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// Makes everything fed before this frame's clock tick the current frame's input.
void Sync() {
    State& s = S();
    const std::int64_t frame = Clock::frameCount();
    if (s.frame == frame) return;
    s.frame = frame;

    s.button.down = s.button.up = false;
    s.wheel = s.pendingWheel;
    s.pendingWheel = 0;
    s.presses = std::move(s.pendingPresses);
    s.pendingPresses.clear();
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    for (Button& k : s.keys) k.down = k.up = false;
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) t.phase = TouchPhase::Stationary;

    std::vector<Event> keep;
    std::unordered_set<int> deferredFingers;
    bool pointerDeferred = false, keyDeferred = false;
    for (Event& e : s.pending) {
        // Fed during this frame: the next frame's input. (A stamp ahead of the clock means
        // the clock was reset; that input is simply taken now.)
        if (e.stamp == frame) {
            keep.push_back(e);
            continue;
        }
        const bool fresh = e.stamp == frame - 1 || e.stamp > frame;
        auto defer = [&] {
            e.stamp = frame;
            keep.push_back(e);
        };
        switch (e.kind) {
        case EventKind::PointerPosition:
            if (pointerDeferred) defer();
            else s.pointer = e.position;
            break;
        case EventKind::PointerButton:
            if (pointerDeferred || !ApplyButton(s.button, e.down, fresh)) {
                pointerDeferred = true;
                defer();
            }
            break;
        case EventKind::Key:
            if (keyDeferred || !ApplyButton(KeyButton(s, e.key), e.down, fresh)) {
                keyDeferred = true;
                defer();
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
                if (fresh && t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchUp:
            if (deferredFingers.contains(e.fingerId)) {
                defer();
            } else if (Touch* t = FindTouch(s, e.fingerId)) {
                if (t->phase == TouchPhase::Began) {
                    deferredFingers.insert(e.fingerId);
                    defer();
                } else if (fresh) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                } else {
                    const int id = e.fingerId;
                    std::erase_if(s.touches, [id](const Touch& x) { return x.fingerId == id; });
                }
            }
            break;
        }
    }
    s.pending = std::move(keep);
}

std::function<void(const InputChange&)>& Listener() {
    static std::function<void(const InputChange&)> listener;
    return listener;
}

void Tell(const InputChange& change) {
    if (Listener()) Listener()(change);
}

void Queue(Event e) {
    Sync();  // commits older input first, so the queue never grows while nobody reads
    e.stamp = Clock::frameCount();
    S().pending.push_back(e);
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

void Input::FeedWheel(float steps) { S().pendingWheel += steps; }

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
    e.key = key;
    e.down = down;
    Queue(e);
    Tell({InputChange::Kind::Key, {}, down, 0, key});
}

void Input::SetScreenSize(int width, int height) {
    Screen::SetSize(width, height);
    InputChange change{InputChange::Kind::ScreenSize};
    change.width = width;
    change.height = height;
    Tell(change);
}

void Input::Feed(const InputChange& c) {
    switch (c.kind) {
        case InputChange::Kind::PointerPosition: SetPointerPosition(c.position.x, c.position.y); break;
        case InputChange::Kind::PointerButton: SetPointerButton(c.down); break;
        case InputChange::Kind::TouchDown: TouchDown(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::TouchMove: TouchMove(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::TouchUp: TouchUp(c.fingerId, c.position.x, c.position.y); break;
        case InputChange::Kind::Key: SetKey(c.key, c.down); break;
        case InputChange::Kind::ScreenSize: SetScreenSize(c.width, c.height); break;
    }
}

void Input::SetFeedListener(std::function<void(const InputChange&)> listener) { Listener() = std::move(listener); }

void Input::Reset() { S() = State{}; }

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
    Sync();
    S().pendingPresses.push_back(press);
}

void Input::FeedText(std::string_view utf8) {
    Sync();
    S().pendingText += utf8;
}

void Input::SetSecondaryButton(bool down) { S().secondary = down; }

namespace {
std::vector<std::pair<const void*, Input::ScreenClaim>>& Claims() {
    static std::vector<std::pair<const void*, Input::ScreenClaim>> claims;
    return claims;
}
}  // namespace

void Input::ClaimScreenArea(const void* owner, ScreenClaim covers) {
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
