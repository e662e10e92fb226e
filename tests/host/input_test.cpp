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

struct PointerFrame {
    bool held, down, up;
};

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
    EXPECT_EQ(Input::pointerPosition(), Vector2(0, 0));
    NextFrame();
    ExpectPointer({true, true, false}, "next frame");
}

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
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputStateTest, BackKeyHasEdges) {
    Input::SetKey(KeyCode::Escape, true);
    NextFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    NextFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputStateTest, TouchGoesThroughItsPhases) {
    Input::TouchDown(3, 100, 200);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::TouchMove(3, 110, 190);
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 190));
    Input::TouchUp(3, 110, 190);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputStateTest, QuickTapBeginsInOneFrameAndEndsInTheNext) {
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
    Input::TouchDown(7, 1, 1);
    Input::TouchDown(2, 2, 2);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::TouchUp(7, 1, 1);
    NextFrame();
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    Input::TouchMove(9, 5, 5);  // a finger that is not down
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputStateTest, ScreenSizeIsKeptPositive) {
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
    std::string s = std::to_string(Input::GetMouseButton(0)) + std::to_string(Input::GetMouseButtonDown(0)) +
                    std::to_string(Input::GetMouseButtonUp(0)) + " " + std::to_string(Input::pointerPosition().x) +
                    "," + std::to_string(Input::pointerPosition().y) + " keys";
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
    std::vector<std::vector<InputChange>> heard(frames.size());
    std::vector<std::string> first;
    std::size_t frame = 0;
    Input::SetFeedListener([&](const InputChange& c) { heard[frame].push_back(c); });
    for (frame = 0; frame < frames.size(); ++frame) {
        frames[frame]();
        NextFrame();
        first.push_back(Reading());
    }
    Input::SetFeedListener({});
    EXPECT_EQ(heard[0].size(), 2u);  // SetPointer is a move and a button change

    Clock::Reset();
    Input::Reset();
    Screen::Reset();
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
    ASSERT_EQ(Input::KeyPresses().size(), 1u);
    EXPECT_EQ(Input::KeyPresses()[0].key, 'z');
    EXPECT_TRUE(Input::KeyPresses()[0].control);
    EXPECT_EQ(Input::TypedText(), "жук");
    EXPECT_EQ(Input::TypedText(), "жук");
    NextFrame();
    ASSERT_EQ(Input::KeyPresses().size(), 1u);
    EXPECT_EQ(Input::KeyPresses()[0].key, 'b');
    EXPECT_TRUE(Input::TypedText().empty());
    NextFrame();
    EXPECT_TRUE(Input::KeyPresses().empty());
    Input::SetSecondaryButton(true);
    EXPECT_TRUE(Input::GetSecondaryButton());
    Input::Reset();
    EXPECT_FALSE(Input::GetSecondaryButton());
}

}  // namespace
