/*
 * Checks how input fed between two clock ticks shows up in the reads of the frame that follows.
 * The tests share one rhythm: feed changes to Input, call NextFrame to advance the clock, then
 * read the state, which holds until the next tick. Input, Screen, Scene and Clock are static, so
 * the fixture resets them around each test. Later tests record a run through the feed listener and
 * replay it, then cover wheel, pad, typed text and navigation commands after frames with no input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/input.h"
#include "host/object.h"
#include "host/screen.h"
#include "host/clock.h"

using namespace host;

namespace {

class InputStateTest : public ::testing::Test {
protected:
    // This state outlives a test, so a button left down by the previous one would otherwise show
    // up as held here.
    void SetUp() override {
        Scene::Clear();
        Clock::Reset();
        Input::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Scene::Clear();
    }
    // The clock tick that starts a frame; whatever was fed before it is this frame's input.
    static void NextFrame() { Clock::Advance(1.0 / 60.0); }
};

// Expected reads of button 0 in one frame. A press frame has held and down together; a release
// frame has up alone, since held is already false by then.
struct PointerFrame {
    bool held, down, up;
};

// PointerButtonOrWheel must equal the three flags or-ed together, so this helper only suits frames
// in which the wheel did not turn. The trace label tells which of several calls in a test failed.
void ExpectPointer(const PointerFrame& f, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    EXPECT_EQ(Input::PointerButtonOrWheel(), f.held || f.down || f.up);
}

TEST_F(InputStateTest, PressHoldAndReleaseShowEachEdgeForOneFrame) {
    Input::SetPointer(10, 20, true);
    NextFrame();
    ExpectPointer({true, true, false}, "press");
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
    NextFrame();
    ExpectPointer({true, false, false}, "held");
    // Feeding a pressed pointer again is a drag: the position changes but no second down edge
    // appears, because the button was already down.
    Input::SetPointer(30, 40, true);
    NextFrame();
    ExpectPointer({true, false, false}, "drag");
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));
    Input::SetPointer(30, 40, false);
    NextFrame();
    ExpectPointer({false, false, true}, "release");
    NextFrame();
    ExpectPointer({false, false, false}, "idle");
}

TEST_F(InputStateTest, QuickClickBetweenTwoFramesIsAPressThenARelease) {
    // Both changes arrive before a single tick. If they were simply applied in order, the button
    // would end up where it began and the click would vanish, so the release has to wait one
    // frame: press at the first tick, release at the second.
    Input::SetPointer(5, 5, true);
    Input::SetPointer(5, 5, false);
    NextFrame();
    ExpectPointer({true, true, false}, "frame of the click");
    NextFrame();
    ExpectPointer({false, false, true}, "frame after");
    NextFrame();
    ExpectPointer({false, false, false}, "idle");
}

TEST_F(InputStateTest, InputFedDuringAFrameBelongsToTheNextFrame) {
    NextFrame();
    ExpectPointer({false, false, false}, "before");
    Input::SetPointer(1, 2, true);  // fed after this frame's tick
    ExpectPointer({false, false, false}, "same frame");
    // The position waits for the tick just as the button does, so it still has its value from
    // Reset.
    EXPECT_EQ(Input::pointerPosition(), Vector2(0, 0));
    NextFrame();
    ExpectPointer({true, true, false}, "next frame");
}

// An edge ends with its frame, not with its first read. After two ticks only the held state and
// the position remain.
TEST_F(InputStateTest, AnEdgeNobodyReadInItsFrameIsNotReplayedLater) {
    Input::SetPointer(7, 8, true);
    NextFrame();  // nobody reads in this frame
    NextFrame();
    ExpectPointer({true, false, false}, "later frame");
    EXPECT_EQ(Input::pointerPosition(), Vector2(7, 8));
}

TEST_F(InputStateTest, OnlyThePrimaryButtonExists) {
    Input::SetPointer(0, 0, true);
    NextFrame();
    // Index 1 reads false even while the primary button is down, so a press is not reported under
    // other indexes.
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputStateTest, BackKeyHasEdges) {
    Input::SetKey(KeyCode::Escape, true);
    NextFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The release is fed in a later frame than the press, so down and up are each seen in a frame
    // of their own.
    Input::SetKey(KeyCode::Escape, false);
    NextFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputStateTest, TouchGoesThroughItsPhases) {
    // The finger id, here 3, is the caller's; GetTouch takes an index into the current touches, so
    // this finger is read at index 0.
    Input::TouchDown(3, 100, 200);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    // With nothing fed for the finger, a tick turns Began into Stationary.
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::TouchMove(3, 110, 190);
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 190));
    // A lifted finger stays in the list for one more frame so that its Ended phase can be read;
    // the tick after that drops it and the count goes from 1 to 0.
    Input::TouchUp(3, 110, 190);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputStateTest, QuickTapBeginsInOneFrameAndEndsInTheNext) {
    // Down and up before one tick must not cancel out: the finger is reported as Began first, and
    // its end is put off to the next frame.
    Input::TouchDown(1, 50, 60);
    Input::TouchUp(1, 50, 60);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, FingersKeepTheOrderTheyWentDown) {
    // The larger id goes down first, so a list sorted by id would fail the checks below.
    Input::TouchDown(7, 1, 1);
    Input::TouchDown(2, 2, 2);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::TouchUp(7, 1, 1);
    // Two ticks are needed: the first shows finger 7 as Ended, the second removes it and finger 2
    // moves from index 1 to index 0. Code that follows a finger across frames must therefore match
    // on fingerId, not on the index.
    NextFrame();
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    Input::TouchMove(9, 5, 5);  // a finger that is not down
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputStateTest, ScreenSizeIsKeptPositive) {
    // No tick is needed here: the size reads back at once, unlike pointer and key changes. Zero
    // and negative sizes each become 1.
    Input::SetScreenSize(800, 600);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    Input::SetScreenSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

}  // namespace

namespace {

// What the game reads of the input in one frame.
std::string Reading() {
    // Flattens one frame's reads into a string so that two runs can be compared whole. The flags
    // print as 0 or 1: in the first frame below the button is held and just pressed, which gives
    // "110".
    std::string s = std::to_string(Input::GetMouseButton(0)) + std::to_string(Input::GetMouseButtonDown(0)) +
                    std::to_string(Input::GetMouseButtonUp(0)) + " " + std::to_string(Input::pointerPosition().x) +
                    "," + std::to_string(Input::pointerPosition().y) + " keys";
    // Two digits per key, down edge then held: the frame in which F1 goes down reads "0011".
    for (KeyCode k : {KeyCode::Escape, KeyCode::F1}) s += std::to_string(Input::GetKeyDown(k)) + std::to_string(Input::GetKey(k));
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        s += " touch" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase));
    }
    return s + " screen " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
}

TEST_F(InputStateTest, ChangesHeardByTheListenerFeedTheSamePlayAgain) {
    // Frame by frame: what a back end feeds before each frame, a quick click and a tap included.
    const std::vector<std::function<void()>> frames{
        [] { Input::SetPointer(10, 20, true); },
        [] { Input::SetPointerPosition(30, 20); Input::SetKey(KeyCode::F1, true); },
        [] { Input::SetPointer(40, 25, false); Input::SetPointerButton(true); Input::SetPointerButton(false); },
        [] { Input::TouchDown(3, 5, 6); Input::TouchUp(3, 5, 6); Input::SetKey(KeyCode::F1, false); },
        [] { Input::TouchDown(4, 7, 8); Input::SetScreenSize(300, 500); },
        [] { Input::TouchMove(4, 9, 9); },
        [] { Input::TouchUp(4, 9, 9); },
        [] {},
    };
    // One list per frame, sized up front because the listener indexes it directly.
    std::vector<std::vector<InputChange>> heard(frames.size());
    std::vector<std::string> first;
    std::size_t frame = 0;
    // The lambda captures frame by reference, so each change lands in the list of the frame being
    // fed at that moment.
    Input::SetFeedListener([&](const InputChange& c) { heard[frame].push_back(c); });
    for (frame = 0; frame < frames.size(); ++frame) {
        frames[frame]();
        NextFrame();
        first.push_back(Reading());
    }
    // The listener refers to locals of this test, and after the loop frame equals frames.size(),
    // so one more recorded change would index past the end of heard.
    Input::SetFeedListener({});
    EXPECT_EQ(heard[0].size(), 2u);  // SetPointer is a move and a button change

    // The replay must start from the same state as the recording. Without the screen reset, the
    // 300x500 set in the fifth frame would already show in the first.
    Clock::Reset();
    Input::Reset();
    Screen::Reset();
    // Changes are fed in the same groups between ticks, since the tick they precede decides which
    // frame shows an edge.
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const InputChange& c : heard[f]) Input::Feed(c);
        NextFrame();
        EXPECT_EQ(Reading(), first[f]) << "frame " << f;
    }
}

}  // namespace

namespace {

// Keys and text fed between two frames are the next frame's alone, read as often as asked.
TEST_F(InputStateTest, KeyPressesAndTypedTextBelongToOneFrame) {
    Input::FeedKeyPress({'z', true});
    Input::FeedText("жук");
    NextFrame();
    // Fed during a frame: the next one's.
    Input::FeedKeyPress({'b', false});
    // Only 'z' counts here, as 'b' came after the tick.
    ASSERT_EQ(Input::KeyPresses().size(), 1u);
    EXPECT_EQ(Input::KeyPresses()[0].key, 'z');
    EXPECT_TRUE(Input::KeyPresses()[0].control);
    EXPECT_EQ(Input::TypedText(), "жук");
    // The second read gives the same text, so reading does not use it up.
    EXPECT_EQ(Input::TypedText(), "жук");
    NextFrame();
    ASSERT_EQ(Input::KeyPresses().size(), 1u);
    EXPECT_EQ(Input::KeyPresses()[0].key, 'b');
    EXPECT_TRUE(Input::TypedText().empty());
    NextFrame();
    EXPECT_TRUE(Input::KeyPresses().empty());
    // The secondary button is read with no tick in between, and Reset releases it.
    Input::SetSecondaryButton(true);
    EXPECT_TRUE(Input::GetSecondaryButton());
    Input::Reset();
    EXPECT_FALSE(Input::GetSecondaryButton());
}

}  // namespace

namespace {

// After frames where nothing happened, a frame begins without clearing anything; every kind of
// input fed then must still show in the next frame, and its edge must be gone in the one after.
struct AfterQuietCase {
    const char* name;
    std::function<void()> feed;
    std::function<bool()> shows;   // in the frame after the feed
    std::function<bool()> cleared;  // one frame later
};

TEST_F(InputStateTest, InputFedAfterQuietFramesShowsAndClearsAsEver) {
    // The rows run in order on one Input state with no reset between them, so some depend on
    // earlier ones: "pointer release", "key up" and "finger up" let go of what the row for the
    // press put down. Keep such pairs in order.
    const std::vector<AfterQuietCase> cases{
        {"pointer press", [] { Input::SetPointerButton(true); },
         [] { return Input::GetMouseButtonDown(0) && Input::PointerButtonOrWheel(); },
         [] { return !Input::GetMouseButtonDown(0) && Input::GetMouseButton(0); }},
        {"pointer release", [] { Input::SetPointerButton(false); }, [] { return Input::GetMouseButtonUp(0); },
         [] { return !Input::GetMouseButtonUp(0) && !Input::PointerButtonOrWheel(); }},
        {"pointer moved", [] { Input::SetPointerPosition(7, 9); },
         [] { return Input::pointerPosition() == Vector2(7, 9) && Input::lastDevice() == InputDevice::Pointer; },
         [] { return Input::pointerPosition() == Vector2(7, 9); }},
        {"key down", [] { Input::SetKey(KeyCode::Return, true); },
         [] { return Input::GetKeyDown(KeyCode::Return) && Input::AnyKeyDown() && Input::NavDown(Nav::Confirm); },
         [] { return Input::GetKey(KeyCode::Return) && !Input::AnyKeyDown() && !Input::NavDown(Nav::Confirm); }},
        {"key up", [] { Input::SetKey(KeyCode::Return, false); }, [] { return Input::GetKeyUp(KeyCode::Return); },
         [] { return !Input::GetKeyUp(KeyCode::Return) && !Input::GetKey(KeyCode::Return); }},
        {"pad button", [] { Input::SetPadButton(PadButton::East, true); },
         [] { return Input::GetPadButtonDown(PadButton::East) && Input::lastDevice() == InputDevice::Controller; },
         [] { return !Input::GetPadButtonDown(PadButton::East) && Input::GetPadButton(PadButton::East); }},
        {"stick", [] { Input::SetPadStick(0, -1); }, [] { return Input::NavDown(Nav::Up); },
         [] { return !Input::NavDown(Nav::Up) && Input::GetPadButton(PadButton::StickUp); }},
        {"wheel", [] { Input::FeedWheel(2); }, [] { return Input::wheelDelta() == 2 && Input::PointerButtonOrWheel(); },
         [] { return Input::wheelDelta() == 0; }},
        {"key press", [] { Input::FeedKeyPress({'q', false}); }, [] { return Input::KeyPresses().size() == 1; },
         [] { return Input::KeyPresses().empty(); }},
        {"typed text", [] { Input::FeedText("ok"); }, [] { return Input::TypedText() == "ok"; },
         [] { return Input::TypedText().empty(); }},
        {"finger down", [] { Input::TouchDown(3, 1, 2); },
         [] { return Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began; },
         [] { return Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Stationary; }},
        {"finger up", [] { Input::TouchUp(3, 1, 2); },
         [] { return Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended; },
         [] { return Input::touchCount() == 0; }},
    };
    for (const AfterQuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Three frames with nothing fed, each still asking for a command, so that the feed below
        // follows frames that were read but had no input.
        for (int i = 0; i < 3; ++i) {
            NextFrame();
            Input::NavDown(Nav::Confirm);
        }
        c.feed();
        NextFrame();
        EXPECT_TRUE(c.shows());
        NextFrame();
        EXPECT_TRUE(c.cleared());
    }
}

// A command taken in one frame is free again in the next that presses it, quiet frames between.
TEST_F(InputStateTest, ATakenCommandIsFreeAgainAfterQuietFrames) {
    // The second round repeats the first to show that a command taken earlier does not stay
    // blocked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Input::SetKey(KeyCode::Tab, true);
        NextFrame();
        ASSERT_TRUE(Input::NavDown(Nav::Next));
        // Taking the command hides it for the rest of this frame, although Tab is still down.
        Input::ConsumeNav(Nav::Next);
        EXPECT_FALSE(Input::NavDown(Nav::Next));
        // Tab has to go up before the next round, or pressing it again would give no new edge. The
        // release itself must not count as a command.
        Input::SetKey(KeyCode::Tab, false);
        for (int i = 0; i < 3; ++i) {
            NextFrame();
            EXPECT_FALSE(Input::NavDown(Nav::Next));
        }
    }
}

}  // namespace
