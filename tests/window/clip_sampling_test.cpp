/*
 * Tests clip animation in layers: first single track values, wrapped clip times and loop
 * remainders as plain calculations, then whole clips played by an Animation on live scene objects.
 * Clips are built from JSON, put under their name in the AnimationClips registry, and found there
 * by Play or CrossFade; the pose is then read back from transforms, sprites and behaviours. The
 * registry outlives a single test, so the tests that use it empty it first and again at the end.
 * Several tests compare two ways to one answer, kept state against a fresh calculation or direct
 * posing against blending, and they compare float bits instead of using a tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/scene_fixture.h"
#include "host/animatable.h"
#include "host/animation.h"
#include "host/animation_clips.h"
#include "host/headless/frame_driver.h"
#include "host/object.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"
#include "host/clock.h"
#include "tools/assets_dir.h"

namespace {

using host::AnimationClip;
using host::AnimationTrack;
using host::KeyInterpolation;
using host::WrapMode;

// The keys rise from 0 to 10 over the first second and fall to 4 over the next, so a mix-up of the
// two segments or of the slope's sign changes the answer.
AnimationTrack Track(KeyInterpolation mode) {
    AnimationTrack t;
    t.property = "scale";
    t.interpolation = mode;
    t.keys = {{0.0f, 0.0f, {}}, {1.0f, 10.0f, {}}, {2.0f, 4.0f, {}}};
    return t;
}

// The name becomes the test's suffix in the generated test name, so within one table it must be
// unique and hold only letters, digits and underscores.
struct KeyCase {
    const char* name;
    KeyInterpolation mode;
    float time;
    float expected;
};

class KeyInterpolationTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyInterpolationTest, ValueBetweenKeys) {
    const KeyCase& c = GetParam();
    EXPECT_NEAR(Track(c.mode).Evaluate(c.time), c.expected, 1e-4f);
}

// Linear at 1.5 is 10 + 0.5 * (4 - 10) = 7. Smooth at 0.25 weighs 3 * 0.0625 - 2 * 0.015625 =
// 0.15625, so 1.5625. Halfway, smooth and linear both give 5, so the quarter point is what tells
// them apart. Step at 0.99 still holds 0 and changes exactly at 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInterpolationTest,
    ::testing::Values(KeyCase{"BeforeTheFirstKeyHoldsIt", KeyInterpolation::Linear, -1.0f, 0.0f},
                      KeyCase{"OnAKey", KeyInterpolation::Linear, 1.0f, 10.0f},
                      KeyCase{"LinearQuarter", KeyInterpolation::Linear, 0.25f, 2.5f},
                      KeyCase{"LinearDownhill", KeyInterpolation::Linear, 1.5f, 7.0f},
                      KeyCase{"AfterTheLastKeyHoldsIt", KeyInterpolation::Linear, 5.0f, 4.0f},
                      KeyCase{"SmoothEasesIn", KeyInterpolation::Smooth, 0.25f, 1.5625f},
                      KeyCase{"SmoothHalfway", KeyInterpolation::Smooth, 0.5f, 5.0f},
                      KeyCase{"StepHoldsThePreviousKey", KeyInterpolation::Step, 0.99f, 0.0f},
                      KeyCase{"StepTakesTheKeyOnIt", KeyInterpolation::Step, 1.0f, 10.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// Here local is the time inside the clip that the running time is expected to map to.
struct WrapCase {
    const char* name;
    WrapMode mode;
    float time;
    float local;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// The clip has no tracks: LocalTime needs only the length and the wrap mode.
TEST_P(WrapTest, LocalTime) {
    AnimationClip clip;
    clip.length = 2.0f;
    clip.wrapMode = GetParam().mode;
    EXPECT_NEAR(clip.LocalTime(GetParam().time), GetParam().local, 1e-4f);
}

// With a length of 2, Loop takes 4.5 to 4.5 - 2 * 2 = 0.5. PingPong repeats every 4: 2.5 is on the
// way back, at 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next way out. Both clamping modes stay at 2.
INSTANTIATE_TEST_SUITE_P(Wraps, WrapTest,
                         ::testing::Values(WrapCase{"OnceClampsAtTheEnd", WrapMode::Once, 3.5f, 2.0f},
                                           WrapCase{"LoopWraps", WrapMode::Loop, 4.5f, 0.5f},
                                           WrapCase{"PingPongComesBack", WrapMode::PingPong, 2.5f, 1.5f},
                                           WrapCase{"PingPongSecondRound", WrapMode::PingPong, 4.5f, 0.5f},
                                           WrapCase{"ClampForeverHolds", WrapMode::ClampForever, 9.0f, 2.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// A kept key pair answers as a fresh search over the keys does, to the bit, whichever way the
// time moves next: on, back, across several keys, onto a key, or onto keys sharing a time.
TEST(KeptKeyPair, EvaluatesAsTheSearchDoes) {
    // Track, kept key and random sequence are set up anew for each mode, so each one goes through
    // the same times and a failure in one does not shift the others.
    for (KeyInterpolation mode : {KeyInterpolation::Linear, KeyInterpolation::Smooth, KeyInterpolation::Step}) {
        AnimationTrack t;
        t.interpolation = mode;
        // The spacing is uneven and two keys sit at 0.3 with values far apart (-2 and 5), so
        // choosing the wrong one of them shows clearly in the value.
        t.keys = {{0.0f, 1.0f, {}}, {0.3f, -2.0f, {}}, {0.3f, 5.0f, {}}, {0.7f, 0.25f, {}}, {1.1f, 3.0f, {}},
                  {2.0f, -0.5f, {}}};
        // Carried from call to call as the remembered place among the keys. It belongs to this one
        // track, which is why it starts again at 0 with each new track.
        std::uint32_t key = 0;
        // A fixed seed makes a failing time come up again on the next run.
        host::Random::InitState(3);
        float time = 0;
        for (int i = 0; i < 4000; ++i) {
            // The four moves alternate, 1000 times each: a frame ahead, a jump that may land
            // before the first key (0) or after the last (2), a landing exactly on a key, and a
            // small step back. For i = 6 the third move takes key 6 / 4 = 1. Each move starts from
            // where the previous one left the kept key.
            switch (i % 4) {
                case 0: time += 1.0f / 60.0f; break;
                case 1: time = host::Random::Range(-0.5f, 2.5f); break;
                case 2: time = t.keys[static_cast<std::size_t>(i / 4) % t.keys.size()].time; break;
                default: time -= 0.05f; break;
            }
            // Comparing bits also tells minus zero from zero, which a float comparison would call
            // equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(t.Evaluate(time, key)), std::bit_cast<std::uint32_t>(t.Evaluate(time)))
                << "time " << time;
        }
    }
}

// A looping clip's time runs far past its length: the remainder is std::fmod's to the bit,
// from the frame times the game adds up to times many thousands of lengths in, whole numbers of
// lengths, and the edges (negative, zero, infinite, not a number) it hands to the library.
TEST(LoopRemainder, IsFmodToTheBit) {
    // Not-a-number has many bit patterns, so there it is enough that both sides are one.
    // Everything else must match in its bits, including the sign of a zero: the remainder of -0.0
    // is -0.0.
    auto same = [](float x, float y) {
        const float want = std::fmod(x, y), got = host::Remainder(x, y);
        if (std::isnan(want)) return std::isnan(got);
        return std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got);
    };
    host::Random::InitState(5);
    for (float y : {0.9f, 1.8f, 0.25f, 0.55f, 1.2f, 1e-3f, 3.3e-6f, 7.0f, 1234.5f}) {
        float x = 0;
        for (int i = 0; i < 20000; ++i) {
            // Adds the frame time in float, so x carries the same rounding drift as a clip time
            // built up frame by frame. It ends near 20000 / 60 = 333, about 370 rounds of a 0.9
            // clip.
            x += 1.0f / 60.0f;
            ASSERT_TRUE(same(x, y)) << x << " % " << y;
        }
        for (int i = 0; i < 20000; ++i) {
            const float r = host::Random::Range(0.0f, 1.0f);
            // Scaling a fraction by a random power of two spreads the values over many magnitudes.
            // A plain wide range would yield almost only large ones.
            const float big = std::ldexp(r, host::Random::Range(-20, 40));
            ASSERT_TRUE(same(big, y)) << big << " % " << y;
            // The product is rounded to float, so it may lie a little below or above the true
            // multiple. Together with the next float on either side, these are the places where a
            // quotient off by one would show.
            const float whole = static_cast<float>(host::Random::Range(0, 100000)) * y;
            ASSERT_TRUE(same(whole, y)) << whole << " % " << y;
            ASSERT_TRUE(same(std::nextafter(whole, 0.0f), y)) << whole << "- % " << y;
            ASSERT_TRUE(same(std::nextafter(whole, 1e30f), y)) << whole << "+ % " << y;
        }
        // A negative dividend keeps its sign in the remainder, y and 2 * y leave zero, and
        // infinity gives not-a-number. The largest float has an enormous quotient and the smallest
        // denormal is its own remainder.
        for (float edge : {0.0f, -0.0f, -0.5f, -1e6f, y, 2 * y, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max()})
            EXPECT_TRUE(same(edge, y)) << edge << " % " << y;
    }
    // Divisors outside the normal range: an infinite one leaves 1 as it is, a negative one that
    // divides evenly gives zero, and zero gives not-a-number.
    EXPECT_TRUE(same(1.0f, std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(same(1.0f, -0.5f));
    EXPECT_TRUE(same(1.0f, 0.0f));
}

// The rounds kept from one call to the next give the same remainder, and the same clip time,
// as working it out afresh: frame by frame, across round ends, back to the start, jumps far
// ahead and back, whole rounds and their neighbours, and the edges.
TEST(LoopRemainder, KeptRoundsGiveTheSameBits) {
    host::Random::InitState(7);
    for (float length : {0.9f, 0.25f, 1.2f, 3.3e-3f, 1234.5f}) {
        for (WrapMode mode : {WrapMode::Loop, WrapMode::PingPong}) {
            AnimationClip clip;
            clip.length = length;
            clip.wrapMode = mode;
            // The state under test: LocalTime reads and updates it on each call. It fits one
            // length and wrap mode only, so each pair starts with its own zero.
            double wraps = 0;
            float x = 0;
            // The kept variant is compared with the overload that remembers nothing. An ASSERT
            // inside a lambda leaves only the lambda, so the times after a mismatch are still
            // tried.
            auto check = [&](float time) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(clip.LocalTime(time, wraps)),
                          std::bit_cast<std::uint32_t>(clip.LocalTime(time)))
                    << time << " in " << length;
            };
            for (int i = 0; i < 30000; ++i) {
                // Each block of 1000 begins with six special times, and the other 994 are plain
                // frame steps. A kept count that went wrong in a jump therefore has a long run in
                // which to show it.
                switch (i % 1000) {
                    case 0: x = 0; break;                                                  // rewound
                    // Reaches up to about 2^30, far beyond the round kept so far, so the count
                    // cannot be brought up to date by a few single steps.
                    case 1: x = std::ldexp(host::Random::Range(0.5f, 1.0f), host::Random::Range(0, 30)); break;
                    case 2: x = static_cast<float>(host::Random::Range(1, 5000)) * length; break;
                    // Goes to the float just below the multiple from the step before, and the next
                    // step climbs back onto it, so the kept count is tried on both sides of a
                    // round's end in turn.
                    case 3: x = std::nextafter(x, 0.0f); break;
                    case 4: x = std::nextafter(x, 1e30f); break;
                    // Also the start of the frame steps that follow. 994 of them cover about 16.6,
                    // so the time climbs through zero and then, with the short lengths, over many
                    // round ends.
                    case 5: x = host::Random::Range(-5.0f, -0.1f); break;
                    default: x += 1.0f / 60.0f; break;
                }
                check(x);
            }
            // The order matters: ordinary and huge times come after infinity and not-a-number, so
            // a kept count spoiled by those would make the later answers differ.
            for (float edge : {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(), 5e9f, 1.0f})
                check(edge);
        }
    }
}

// The text must be well-formed JSON, because it is parsed before FromJson sees it. Only its
// content may be wrong.
struct BadClip {
    const char* name;
    const char* json;
};

class BadClipTest : public ::testing::TestWithParam<BadClip> {};

// Asks for a refusal together with some message, and leaves the wording free.
TEST_P(BadClipTest, IsRefusedWithAReason) {
    AnimationClip clip;
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "x", clip, error));
    EXPECT_FALSE(error.empty());
}

// Each case breaks one rule. In KeysOutOfOrder the times fall from 1 to 0; equal neighbouring
// times are allowed, and other clips in these tests depend on that. SpriteKeyNotAName gives the
// number 3 where a sprite track needs a string.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    ::testing::Values(BadClip{"UnknownWrap", R"({"wrapMode": "Bounce"})"},
                      BadClip{"TrackWithoutProperty", R"({"tracks": [{"keys": [[0, 1]]}]})"},
                      BadClip{"TrackWithoutKeys", R"({"tracks": [{"property": "scale", "keys": []}]})"},
                      BadClip{"KeysOutOfOrder", R"({"tracks": [{"property": "scale", "keys": [[1, 0], [0, 1]]}]})"},
                      BadClip{"SpriteKeyNotAName", R"({"tracks": [{"property": "sprite", "keys": [[0, 3]]}]})"},
                      BadClip{"NegativeLength", R"({"length": -1})"},
                      BadClip{"EventWithoutFunction", R"({"events": [{"time": 0}]})"}),
    [](const auto& p) { return std::string(p.param.name); });

// Hears the clip events of its object.
class EventLog : public host::Cloneable<EventLog>, public host::AnimationEventReceiver {
public:
    // Holds the events in the order they arrive, each as function, colon, argument. With an empty
    // argument the colon still ends the entry.
    std::vector<std::string> heard;
    void OnAnimationEvent(std::string_view function, std::string_view argument) override {
        heard.push_back(std::string(function) + ":" + std::string(argument));
    }
};

// A value of its own that clips may drive.
class Glow : public host::Cloneable<Glow>, public host::Animatable {
public:
    float strength = 0;
    bool SetAnimatedFloat(std::string_view p, float v) override {
        // Returning false says that the name is not taken here. The strength must stay untouched
        // then, because clips also drive properties meant for other receivers.
        if (p != "glow") return false;
        strength = v;
        return true;
    }
    // Answers to the same name as the setter and leaves v alone for any other.
    bool GetAnimatedFloat(std::string_view p, float& v) const override {
        if (p != "glow") return false;
        v = strength;
        return true;
    }
};

// Gives each test three ready clips and an animated root with a child. The clips have simple
// slopes, so an expected pose can be worked out in one's head from the clip time.
class AnimationTest : public scene_test::HostFixture {
protected:
    AnimationTest() : HostFixture(1) {}

    void SetUp() override {
        // The host comes up first, since the objects below are created in its scene. The registry
        // is then emptied of whatever earlier tests left in it.
        HostFixture::SetUp();
        host::AnimationClips::Clear();
        // At time t the scale is 1 + t, the child's alpha 1 - t and the glow 8 * t. The sprite
        // changes and the event falls at 0.5. No wrap mode is given, and the tests count on the
        // clip ending by itself.
        Add(R"({"name": "Grow", "length": 1, "tracks": [
                 {"property": "scale", "keys": [[0, 1], [1, 2]]},
                 {"path": "Child", "property": "color.a", "keys": [[0, 1], [1, 0]]},
                 {"path": "Child", "property": "sprite", "keys": [[0, "a"], [0.5, "b"]]},
                 {"property": "glow", "keys": [[0, 0], [1, 8]]}],
                "events": [{"time": 0.5, "function": "Half", "argument": "grow"}]})");
        // Turns 180 degrees a second in rounds of half a second, with one event in the middle of
        // each round.
        Add(R"({"name": "Spin", "length": 0.5, "wrapMode": "Loop", "tracks": [
                 {"property": "rotation", "keys": [[0, 0], [0.5, 90]]}],
                "events": [{"time": 0.25, "function": "Tick"}]})");
        // The scale is 1 - t, the counterpart to Grow, so that a blend of the two can be told from
        // either one alone.
        Add(R"({"name": "Shrink", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1], [1, 0]]}]})");
        root = host::SceneObject::Create("Root");
        // The name has to be exactly this, because the tracks reach the object through the path
        // "Child".
        host::SceneObject* child = host::SceneObject::Create("Child");
        child->SetParent(root, false);
        childSprite = child->AddBehaviour<host::SpriteRenderer>();
        glow = root->AddBehaviour<Glow>();
        events = root->AddBehaviour<EventLog>();
        anim = root->AddBehaviour<host::Animation>();
    }
    void TearDown() override {
        // Takes the host down before the clips are cleared, the reverse of the order in SetUp.
        HostFixture::TearDown();
        host::AnimationClips::Clear();
    }
    // An ASSERT needs a function returning void and leaves only this helper. A clip that fails to
    // load is then not registered, and the test goes on with the failure recorded.
    static void Add(const char* json) {
        AnimationClip clip;
        std::string error;
        ASSERT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(json), "", clip, error)) << error;
        host::AnimationClips::Add(std::move(clip));
    }

    // Filled in by SetUp and null before it. The fixture only points at these objects and does not
    // delete them.
    host::SceneObject* root = nullptr;
    host::SpriteRenderer* childSprite = nullptr;
    Glow* glow = nullptr;
    EventLog* events = nullptr;
    host::Animation* anim = nullptr;
};

TEST_F(AnimationTest, OnceClipPosesEveryTrackAndEndsByItself) {
    ASSERT_TRUE(anim->Play("Grow"));
    // A quarter in: scale 1 + 0.25, alpha 1 - 0.25, glow 8 * 0.25 = 2. The one "scale" track
    // drives both x and y. The event and the second sprite are still ahead, at 0.5.
    anim->Advance(0.25f);
    EXPECT_NEAR(root->localScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(root->localScale().y, 1.25f, 1e-4f);
    EXPECT_NEAR(childSprite->color.a, 0.75f, 1e-4f);
    EXPECT_EQ(childSprite->sprite.name(), "a");
    EXPECT_NEAR(glow->strength, 2.0f, 1e-4f);
    EXPECT_TRUE(events->heard.empty());

    // The time is now 0.75. The step went over 0.5 without landing on it, and the event must fire
    // all the same, once.
    anim->Advance(0.5f);
    EXPECT_EQ(childSprite->sprite.name(), "b");
    EXPECT_EQ(events->heard, std::vector<std::string>{"Half:grow"});
    EXPECT_TRUE(anim->IsPlaying("Grow"));

    anim->Advance(0.5f);  // past the end: the last pose stays, the clip stops
    EXPECT_NEAR(root->localScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying("Grow"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(events->heard.size(), 1u);
}

TEST_F(AnimationTest, LoopKeepsCountingTimeAndFiresEachRound) {
    anim->Play("Spin");
    // One round of 0.5 is done and 0.1 of the next, so the angle is 0.1 / 0.5 * 90 = 18. The event
    // at 0.25 has been passed once.
    anim->Advance(0.6f);
    EXPECT_NEAR(root->localAngles().z, 18.0f, 1e-3f);
    // The state's time is the running total, 1.1, and is not folded back to 0.1. The second event
    // came at 0.5 + 0.25 = 0.75; the third would be at 1.25.
    anim->Advance(0.5f);
    EXPECT_NEAR(anim->State("Spin")->time, 1.1f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_EQ(events->heard.size(), 2u) << "at 0.25 and at 0.75";
}

TEST_F(AnimationTest, PlayStopsTheOthersAndDoesNotRewindItself) {
    anim->Play("Spin");
    anim->Advance(0.1f);
    // Playing a clip that already runs leaves its time where it is, so repeated calls do not hold
    // it at its start.
    anim->Play("Spin");
    EXPECT_NEAR(anim->State("Spin")->time, 0.1f, 1e-5f);
    // Starting another clip both stops the first and sets its time back to 0.
    anim->Play("Grow");
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    EXPECT_EQ(anim->State("Spin")->time, 0.0f);
    // An unknown name is reported by the return value and does not disturb the clip that is
    // playing.
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(anim->IsPlaying("Grow"));
}

TEST_F(AnimationTest, CrossFadeBlendsThenLetsTheOldClipGo) {
    anim->Play("Grow");
    anim->Advance(0.5f);  // scale 1.5
    // From here the weights move from Grow to Shrink over half a second, while both clips go on in
    // time.
    anim->CrossFade("Shrink", 0.5f);
    // Halfway through the fade: 0.5 * 1.75 + 0.5 * 0.75 = 1.25.
    anim->Advance(0.25f);
    // Grow at 0.75 (1.75) weighs 0.5, Shrink at 0.25 (0.75) weighs 0.5.
    EXPECT_NEAR(root->localScale().x, 1.25f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Grow"));
    // The fade is complete, so Shrink alone sets the pose. It has run for 0.5, which makes the
    // scale 1 - 0.5.
    anim->Advance(0.25f);
    EXPECT_FALSE(anim->IsPlaying("Grow"));
    EXPECT_NEAR(root->localScale().x, 0.5f, 1e-3f);
}

TEST_F(AnimationTest, SampleAppliesWithoutAdvancing) {
    anim->Play("Grow");
    host::AnimationState* s = anim->State("Grow");
    // The state can be set by hand: Sample poses whatever time it finds there and adds nothing to
    // it.
    s->time = 0.5f;
    s->enabled = true;
    anim->Sample();
    EXPECT_NEAR(root->localScale().x, 1.5f, 1e-4f);
    s->enabled = false;
    // If the disabled clip were still posed, the scale would go to 1.9. Staying at 1.5 shows that
    // the new time was not used.
    s->time = 0.9f;
    anim->Sample();
    EXPECT_NEAR(root->localScale().x, 1.5f, 1e-4f) << "a disabled clip poses nothing";
}

TEST_F(AnimationTest, DeactivatingRewindsAndTheClipsRunOnTheGameClock) {
    anim->Play("Grow");
    // No Advance is called here: the frames themselves move the animation, 3 * 0.1 = 0.3.
    host::FrameDriver frames(0.1);
    frames.StepFrames(3);
    EXPECT_NEAR(anim->State("Grow")->time, 0.3f, 1e-4f);
    host::Clock::SetTimeScale(0);
    frames.StepFrames(3);
    EXPECT_NEAR(anim->State("Grow")->time, 0.3f, 1e-4f) << "a stopped game clock holds game clips";
    // The time scale is global, so it is put back before going on.
    host::Clock::SetTimeScale(1);
    // Taking the object out of play stops the clip and rewinds it, where a stopped clock had only
    // held it.
    root->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying("Grow"));
    EXPECT_EQ(anim->State("Grow")->time, 0.0f);
}

TEST_F(AnimationTest, AutoplayStartsTheDefaultClipOnEnable) {
    host::SceneObject* t = host::SceneObject::CreateTemplate("Bubble");
    auto* a = t->AddBehaviour<host::Animation>();
    // The settings are made on the template, and the copy must carry them over and act on them as
    // it comes into play, with no call to Play.
    a->clip = "Spin";
    a->playAutomatically = true;
    host::SceneObject* copy = host::SceneObject::CloneTemplate(t);
    EXPECT_TRUE(copy->GetBehaviour<host::Animation>()->IsPlaying("Spin"));
    EXPECT_FALSE(a->isPlaying()) << "the template itself stays still";
}

// Plays a clip on its object's animation once the clip it hears reaches "relay" 1.
class Relay : public host::Cloneable<Relay>, public host::Animatable {
public:
    // The clip to hand over to; empty when there is none, or once it has been used.
    std::string next;
    bool SetAnimatedFloat(std::string_view p, float v) override {
        if (p != "relay") return false;
        // The exchange empties next before Play runs, so the hand-over happens once even if the
        // value 1 is posed again or Play leads back here. Play is thus called in the middle of the
        // pose that delivers the value, which is the situation this class exists to create.
        if (v >= 1 && !next.empty()) sceneObject()->GetBehaviour<host::Animation>()->Play(std::exchange(next, ""));
        return true;
    }
    // There is no stored value to read back, so v is left as it came.
    bool GetAnimatedFloat(std::string_view, float&) const override { return false; }
};

// After each frame the animation is off the frame exactly when no clip plays: a clip posed
// track by track that runs out, one posed through the blends that runs out, one whose last pose
// hands over to another clip (which goes on), and a clip with events.
struct SleepAfterCase {
    const char* name;
    const char* clip;
    const char* relayTo;  // the clip Relay plays when "relay" reaches 1; "" for none
    // Must outlast the clips if the case is to see the animation sleep. At 60 frames a second, a
    // clip of 0.2 takes 12 frames.
    int frames;
    // Compared with whether the animation slept after any of the frames, not just after the last.
    bool sleepsInTheEnd;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages.
// Without it the struct would be dumped as raw bytes.
void PrintTo(const SleepAfterCase& c, std::ostream* os) { *os << c.name; }

class AnimationSleepTest : public AnimationTest, public ::testing::WithParamInterface<SleepAfterCase> {};

TEST_P(AnimationSleepTest, AsleepExactlyWhenNothingPlays) {
    const SleepAfterCase& c = GetParam();
    // Drives a behaviour's own value in place of a transform, for the case that is posed through
    // the blends.
    Add(R"({"name": "GlowUp", "length": 0.2, "tracks": [{"property": "glow", "keys": [[0, 0], [0.2, 3]]}]})");
    Add(R"({"name": "HandOver", "length": 0.2, "tracks": [
             {"property": "scale", "keys": [[0, 1], [0.2, 2]]},
             {"property": "relay", "keys": [[0, 0], [0.2, 1]]}]})");
    // Added in every case. With an empty name it only listens and starts nothing.
    root->AddBehaviour<Relay>()->next = c.relayTo;
    ASSERT_TRUE(anim->Play(c.clip));
    host::FrameDriver frames(1.0 / 60);
    bool slept = false;
    for (int f = 0; f < c.frames; ++f) {
        frames.Step();
        // Checked after each frame and in both directions: an animation awake with nothing to play
        // fails just as one asleep while a clip still runs.
        ASSERT_EQ(anim->framesAsleep(), !anim->isPlaying()) << "after frame " << f;
        slept = slept || anim->framesAsleep();
    }
    EXPECT_EQ(slept, c.sleepsInTheEnd);
}

// Shrink needs 60 of its 80 frames. HandOver takes 12, after which Shrink is still running at
// frame 30, while GlowUp is done after 12 more, well before 40. Spin loops, so it never lets the
// animation sleep.
INSTANTIATE_TEST_SUITE_P(Clips, AnimationSleepTest,
                         ::testing::Values(SleepAfterCase{"PosedTrackByTrack", "Shrink", "", 80, true},
                                           SleepAfterCase{"PosedThroughTheBlends", "GlowUp", "", 30, true},
                                           SleepAfterCase{"HandsOverAtItsEnd", "HandOver", "Shrink", 30, false},
                                           SleepAfterCase{"HandsOverToAClipThatEnds", "HandOver", "GlowUp", 40, true},
                                           SleepAfterCase{"WithEvents", "Spin", "", 30, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Two tracks of one clip on the same object and property pose their average.
TEST_F(AnimationTest, TracksOnOneObjectAndPropertyShareABlend) {
    // The track on the child stands between the two scale tracks, so they have to be matched by
    // object and property and not by being neighbours. (2 + 4) / 2 = 3, and the alpha, with one
    // track, keeps its plain 0.5.
    Add(R"({"name": "Twice", "length": 1, "tracks": [
             {"property": "scale", "keys": [[0, 2]]},
             {"path": "Child", "property": "color.a", "keys": [[0, 0.5]]},
             {"property": "scale", "keys": [[0, 4]]}]})");
    anim->Play("Twice");
    anim->Sample();
    EXPECT_EQ(root->localScale().x, 3.0f);
    EXPECT_EQ(childSprite->color.a, 0.5f);
}

// A clip re-added under its name poses as the new one says.
TEST_F(AnimationTest, AClipAddedAgainPosesItsNewTracks) {
    Add(R"({"name": "Tint", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 2]]}]})");
    anim->Play("Tint");
    anim->Sample();
    EXPECT_EQ(root->localScale().x, 2.0f);
    // Replaces the clip while it is playing. Play is not called again, so the running state itself
    // has to notice the new tracks.
    Add(R"({"name": "Tint", "length": 1, "tracks": [{"path": "Child", "property": "color.a", "keys": [[0, 0.5]]}]})");
    anim->Sample();
    EXPECT_EQ(childSprite->color.a, 0.5f);
    // Nothing resets a property whose track has gone. It keeps the last value posed, here 2.
    EXPECT_EQ(root->localScale().x, 2.0f) << "the old track is gone";
}

// A copy of an animated template poses the copy's children, not the template's.
TEST_F(AnimationTest, ACopyPosesItsOwnChildren) {
    Add(R"({"name": "Tint", "length": 1, "tracks": [{"path": "Child", "property": "color.a", "keys": [[0, 0.5]]}]})");
    host::SceneObject* t = host::SceneObject::CreateTemplate("Bubble");
    host::SceneObject* tc = host::SceneObject::CreateTemplate("Child");
    tc->SetParent(t, false);
    auto* templateSprite = tc->AddBehaviour<host::SpriteRenderer>();
    auto* a = t->AddBehaviour<host::Animation>();
    // Sampling the template before it is cloned makes its tracks find the template's child, so a
    // copy that took over those findings would tint the wrong sprite.
    a->Play("Tint");
    a->Sample();
    ASSERT_EQ(templateSprite->color.a, 0.5f);
    // Back to 1, so that a write by the copy's sample would be seen here.
    templateSprite->color.a = 1;
    host::SceneObject* copy = host::SceneObject::CloneTemplate(t);
    // The copy is sampled without a Play of its own: it carries on the clip that was playing on
    // the template.
    copy->GetBehaviour<host::Animation>()->Sample();
    EXPECT_EQ(copy->children()[0]->GetBehaviour<host::SpriteRenderer>()->color.a, 0.5f);
    EXPECT_EQ(templateSprite->color.a, 1.0f);
}

// Tracks keep the objects their paths found from one sample to the next; every change below
// the animated object that can make a path name another object (or none, or one at last) is
// seen by the next sample.
struct TreeChange {
    // One case of the table. Both functions return the expected target, so the test itself needs
    // no knowledge of how the tree is shaped.
    const char* name;
    const char* path;
    // Hangs the objects of the case below `root`; returns the object the path names.
    std::function<host::SceneObject*(host::SceneObject* root)> build;
    // Changes the tree; returns the object the path names now (nullptr: none).
    std::function<host::SceneObject*(host::SceneObject* root, host::SceneObject* before)> change;
};

// The sprite renderer gives the clip's color.a something to write to, which makes the object
// visible to TintedNow. With a null parent the object stays at the top of the scene.
host::SceneObject* Tinted(const char* name, host::SceneObject* parent) {
    host::SceneObject* go = host::SceneObject::Create(name);
    if (parent) go->SetParent(parent, false);
    go->AddBehaviour<host::SpriteRenderer>();
    return go;
}

// Two children of one name: the first, returned, is the one the path finds.
host::SceneObject* TwinChildren(host::SceneObject* root) {
    host::SceneObject* first = Tinted("Child", root);
    Tinted("Child", root);
    return first;
}

class TreeChangeTest : public scene_test::HostFixture, public ::testing::WithParamInterface<TreeChange> {
protected:
    TreeChangeTest() : HostFixture(1) {}
    void TearDown() override {
        HostFixture::TearDown();
        host::AnimationClips::Clear();
    }
    // The objects in play that the last sample tinted.
    static std::vector<host::SceneObject*> TintedNow() {
        // An untouched sprite has alpha 1 and the clip poses 0.5, so any other value than 1 marks
        // the target.
        std::vector<host::SceneObject*> out;
        for (host::SpriteRenderer* r : host::Scene::FindAll<host::SpriteRenderer>())
            if (r->color.a != 1.0f) out.push_back(r->sceneObject());
        return out;
    }
    // Has to run between samples. Otherwise an object tinted earlier would still count as found by
    // the next sample.
    static void Untint() {
        for (host::SpriteRenderer* r : host::Scene::FindAll<host::SpriteRenderer>()) r->color.a = 1;
    }
};

TEST_P(TreeChangeTest, TheNextSampleFindsWhatThePathNamesNow) {
    const TreeChange& c = GetParam();
    host::AnimationClips::Clear();
    AnimationClip clip;
    std::string error;
    // The path goes into the text as it stands, so the paths in the table must need no JSON
    // escaping.
    const std::string json = std::string(R"({"name": "Tint", "length": 1, "tracks": [{"path": ")") + c.path +
                             R"(", "property": "color.a", "keys": [[0, 0.5]]}]})";
    ASSERT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(json), "", clip, error)) << error;
    host::AnimationClips::Add(std::move(clip));
    host::SceneObject* root = host::SceneObject::Create("Root");
    auto* anim = root->AddBehaviour<host::Animation>();
    host::SceneObject* before = c.build(root);
    anim->Play("Tint");
    // The first sample makes the track look up its path and keep the result, a miss included.
    // Without it there would be nothing outdated for the change to expose.
    anim->Sample();
    // Comparing the whole list checks two things: the named object was tinted and no other was.
    EXPECT_EQ(TintedNow(), before ? std::vector<host::SceneObject*>{before} : std::vector<host::SceneObject*>{});
    // The change may destroy the object in before, so the pointer is not used after this call.
    host::SceneObject* after = c.change(root, before);
    Untint();
    anim->Sample();
    EXPECT_EQ(TintedNow(), after ? std::vector<host::SceneObject*>{after} : std::vector<host::SceneObject*>{});
    // and it keeps finding it
    Untint();
    anim->Sample();
    EXPECT_EQ(TintedNow(), after ? std::vector<host::SceneObject*>{after} : std::vector<host::SceneObject*>{});
}

// The cases are grouped by what alters the answer: moving, adding, renaming, destroying or
// reordering objects, directly below the root or deeper. In several of them the object found
// earlier is not touched at all, so watching that object alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Paths, TreeChangeTest,
    ::testing::Values(
        TreeChange{"ChildHungElsewhere", "Child", [](auto* root) { return Tinted("Child", root); },
                   [](auto*, auto* before) {
                       before->SetParent(nullptr);
                       return static_cast<host::SceneObject*>(nullptr);
                   }},
        TreeChange{"ObjectHungHere", "Child",
                   [](auto*) {
                       // Has the right name but hangs at the top of the scene, not below the root,
                       // so the first sample finds nothing.
                       Tinted("Child", nullptr);
                       return static_cast<host::SceneObject*>(nullptr);
                   },
                   [](auto* root, auto*) {
                       // Looked up by name, because build reported no target and the second
                       // argument is null here.
                       host::SceneObject* go = host::SceneObject::Find("Child");
                       go->SetParent(root);
                       return go;
                   }},
        TreeChange{"ChildAddedAfterAMiss", "Child", [](auto*) { return static_cast<host::SceneObject*>(nullptr); },
                   [](auto* root, auto*) { return Tinted("Child", root); }},
        TreeChange{"ChildRenamedAway", "Child", [](auto* root) { return Tinted("Child", root); },
                   [](auto*, auto* before) {
                       before->SetName("Other");
                       return static_cast<host::SceneObject*>(nullptr);
                   }},
        TreeChange{"EarlierSiblingRenamedToThePath", "Child",
                   [](auto* root) {
                       // Stands first among the children but under a different name, so at first
                       // the path passes over it to the second child.
                       Tinted("Other", root);
                       return Tinted("Child", root);
                   },
                   [](auto* root, auto*) {
                       // The object found before keeps its name and its place, yet it loses the
                       // path to a sibling that now comes earlier.
                       root->children()[0]->SetName("Child");
                       return root->children()[0];
                   }},
        TreeChange{"ChildDestroyedAtOnce", "Child",
                   TwinChildren,
                   [](auto* root, auto* before) {
                       host::SceneObject::DestroyNow(before);
                       // The first twin is already gone from the list, so index 0 is now the
                       // second one.
                       return root->children()[0];
                   }},
        TreeChange{"ChildDestroyedAtTheFrameEnd", "Child",
                   TwinChildren,
                   [](auto* root, auto* before) {
                       host::SceneObject::Destroy(before);
                       // Destroy only takes effect at the end of a frame, so one has to run before
                       // index 0 is the second twin. The clip lasts 1 second and is still playing
                       // after it.
                       host::FrameDriver(1.0 / 60).StepFrames(1);
                       return root->children()[0];
                   }},
        TreeChange{"SiblingsReordered", "Child",
                   TwinChildren,
                   [](auto* root, auto*) {
                       host::SceneObject* second = root->children()[1];
                       // Both twins live on under the same names. Only their order changes, and
                       // with it which one the path meets first.
                       second->SetOrderAmongSiblings(0);
                       return second;
                   }},
        TreeChange{"GrandchildAddedBelowTheMiddle", "Body/Glow",
                   [](auto* root) {
                       // The first part of the path is there and the last is missing. The later
                       // addition happens below Body, where the root's own list of children does
                       // not change.
                       Tinted("Body", root);
                       return static_cast<host::SceneObject*>(nullptr);
                   },
                   [](auto* root, auto*) { return Tinted("Glow", root->children()[0]); }},
        TreeChange{"MiddleRenamed", "Body/Glow",
                   [](auto* root) { return Tinted("Glow", Tinted("Body", root)); },
                   [](auto* root, auto*) {
                       // The Glow object is unchanged, but the path to it breaks in the middle.
                       root->children()[0]->SetName("Shell");
                       return static_cast<host::SceneObject*>(nullptr);
                   }},
        TreeChange{"GrandchildMovedToAnotherMiddle", "Body/Glow",
                   [](auto* root) {
                       host::SceneObject* glow = Tinted("Glow", Tinted("Body", root));
                       Tinted("Shell", root);
                       return glow;
                   },
                   [](auto* root, auto* before) {
                       // The target goes on existing below the root with its old name, only under
                       // Shell, and "Body/Glow" no longer leads to it.
                       before->SetParent(root->children()[1]);
                       return static_cast<host::SceneObject*>(nullptr);
                   }},
        TreeChange{"DirectChildAddedOverADeepOne", "Glow",
                   [](auto* root) { return Tinted("Glow", Tinted("Body", root)); },
                   [](auto* root, auto*) { return Tinted("Glow", root); }},
        TreeChange{"DeepOneDestroyedWithItsMiddle", "Glow",
                   [](auto* root) {
                       // A path of one name also finds an object deeper down. There are two of
                       // them here, and the one below the earlier child is the one found.
                       host::SceneObject* glow = Tinted("Glow", Tinted("Body", root));
                       Tinted("Glow", Tinted("Shell", root));
                       return glow;
                   },
                   [](auto* root, auto*) {
                       host::SceneObject::DestroyNow(root->children()[0]);
                       // Shell has moved up to index 0, and its child is the only Glow left.
                       return root->children()[0]->children()[0];
                   }}),
    [](const auto& p) { return std::string(p.param.name); });

// One clip posing, each of its tracks on an object and property of its own, poses track by
// track; the same clip with one more track that poses nothing goes through the blends, as
// every clip did before. The two must pose the same floats to the bit, frame after frame, on
// twin objects: transform tracks, keys at minus zero, colours on one drawable, on two, or on
// an object whose animatable behaviour hears colours too, a fade from rest, a path that names
// nothing, a ping-pong, a loop run far, and behaviours added and taken away midway.
struct DirectCase {
    const char* name;
    const char* wrap;
    const char* tracks;  // the clip's tracks, as JSON
    // Sets up one twin (its root, whose child is "Child"); called on both.
    std::function<void(host::SceneObject* root)> build;
    // Changes one twin before a frame; called on both.
    std::function<void(host::SceneObject* root, int frame)> during;
    // Starts the clip by a cross fade of 0.4, or 24 frames, in place of Play.
    bool fadeIn = false;
    // At 60 frames a second 130 frames are about 2.17 seconds, which takes the 0.9 clip through
    // two full rounds and into a third.
    int frames = 130;
};

void PrintTo(const DirectCase& c, std::ostream* os) { *os << c.name; }

void NoChange(host::SceneObject*, int) {}
void JustTheChild(host::SceneObject*) {}

class DirectPoseTest : public scene_test::HostFixture, public ::testing::WithParamInterface<DirectCase> {
protected:
    DirectPoseTest() : HostFixture(1) {}
    void TearDown() override {
        HostFixture::TearDown();
        host::AnimationClips::Clear();
    }
    static void Add(const std::string& name, const DirectCase& c, bool blended) {
        // Every case has the same length of 0.9, and the times in the track texts are written to
        // fit it.
        nlohmann::json j = {{"name", name}, {"length", 0.9}, {"wrapMode", c.wrap}};
        j["tracks"] = nlohmann::json::parse(c.tracks);
        // The additional track names a property that nothing on the twins takes. It leaves the
        // pose alone and only decides which way the clip is posed.
        if (blended) j["tracks"].push_back({{"property", "unheard"}, {"keys", {{0, 3}, {0.9, 5}}}});
        AnimationClip clip;
        std::string error;
        ASSERT_TRUE(AnimationClip::FromJson(j, "", clip, error)) << error;
        host::AnimationClips::Add(std::move(clip));
    }

public:
    // A clip of two transform tracks, for a twin to play in between.
    static void AddOther(const std::string& name) {
        // Both twins ask for both clips, so the later calls find them already there and must not
        // add them a second time.
        if (host::AnimationClips::Find(name)) return;
        nlohmann::json j = {{"name", name}, {"length", 0.5}, {"wrapMode", "Loop"}};
        j["tracks"] = nlohmann::json::parse(R"([
            {"property": "scale", "keys": [[0, 0.5], [0.5, 0.8]]},
            {"path": "Child", "property": "position.x", "keys": [[0, 3], [0.5, 4]]}])");
        AnimationClip clip;
        std::string error;
        ASSERT_TRUE(AnimationClip::FromJson(j, "", clip, error)) << error;
        host::AnimationClips::Add(std::move(clip));
    }

protected:
    static host::SceneObject* Twin(const char* name, const DirectCase& c) {
        host::SceneObject* root = host::SceneObject::Create(name);
        // Starts away from zero, so that a track on one axis which disturbs the others is noticed.
        root->SetLocalPosition({0.37f, -1.3f, 0});
        host::SceneObject* child = host::SceneObject::Create("Child");
        child->SetParent(root, false);
        child->AddBehaviour<host::SpriteRenderer>();
        // Runs last, because the cases reach for the child and its sprite renderer.
        c.build(root);
        return root;
    }
    // Everything a clip may pose on the twin, as bits.
    static std::vector<std::uint32_t> Pose(host::SceneObject* root) {
        std::vector<std::uint32_t> out;
        auto add = [&out](float f) { out.push_back(std::bit_cast<std::uint32_t>(f)); };
        // Looks at the root and its first child only, so tracks and behaviours in a case must stay
        // on these two to be compared.
        for (host::SceneObject* go : {root, root->children()[0]}) {
            for (const host::Vector3& v : {go->localPosition(), go->localAngles(), go->localScale()}) {
                add(v.x);
                add(v.y);
                add(v.z);
            }
            // Adds an entry for each renderer, so twins with different numbers of them differ in
            // length as well.
            for (host::SpriteRenderer* r : go->GetBehaviours<host::SpriteRenderer>()) {
                add(r->color.r);
                add(r->color.g);
                add(r->color.b);
                add(r->color.a);
            }
            for (Glow* g : go->GetBehaviours<Glow>()) add(g->strength);
        }
        return out;
    }
};

TEST_P(DirectPoseTest, PosesAsTheBlendsDo) {
    const DirectCase& c = GetParam();
    Add("Direct", c, false);
    Add("Blended", c, true);
    // The names are more than labels: the functions in the table read "A" as the twin playing
    // "Direct" and any other name as the one playing "Blended".
    host::SceneObject* direct = Twin("A", c);
    host::SceneObject* blended = Twin("B", c);
    auto* a = direct->AddBehaviour<host::Animation>();
    auto* b = blended->AddBehaviour<host::Animation>();
    if (c.fadeIn) {
        a->CrossFade("Direct", 0.4f);
        b->CrossFade("Blended", 0.4f);
    } else {
        a->Play("Direct");
        b->Play("Blended");
    }
    host::FrameDriver frames(1.0 / 60);
    const std::vector<std::uint32_t> atRest = Pose(direct);
    for (int f = 0; f < c.frames; ++f) {
        // Both twins get the same change before either is compared. The check that follows covers
        // poses the change made itself, for instance by calling Sample, before the frame can cover
        // them up.
        c.during(direct, f);
        c.during(blended, f);
        ASSERT_EQ(Pose(direct), Pose(blended)) << "before frame " << f;
        frames.Step();
        ASSERT_EQ(Pose(direct), Pose(blended)) << "frame " << f;
    }
    // Two twins that never moved would also agree, so the end pose has to differ from the one at
    // rest.
    EXPECT_NE(Pose(direct), atRest) << "the clip posed nothing";
}

// The zeros are written as -0.0 and not -0, since an integer has no minus zero to keep. The
// child's position.y has two keys at 0 and two at 0.45, and the modes are mixed, so the tracks
// differ in how and when they change.
constexpr const char* kTransforms = R"([
    {"property": "position.x", "keys": [[0, -0.0], [0.3, 0.25], [0.6, -0.0], [0.9, -0.0]]},
    {"property": "position.y", "interpolation": "smooth", "keys": [[0, 1.3], [0.9, -0.7]]},
    {"path": "Child", "property": "position.z", "keys": [[0, 0.1], [0.9, 0.2]]},
    {"path": "Child", "property": "position.x", "interpolation": "step", "keys": [[0, -0.0], [0.5, 0.3]]},
    {"path": "Child", "property": "position.y", "keys": [[0, 1], [0, 2], [0.45, 3], [0.45, -4], [0.9, 5]]},
    {"property": "scale", "interpolation": "smooth", "keys": [[0, 1], [0.45, 1.12], [0.9, 1]]},
    {"path": "Child", "property": "scale.x", "keys": [[0, 0.9], [0.9, 1.15]]},
    {"path": "Child", "property": "scale.y", "interpolation": "step", "keys": [[0, 0.9], [0.5, 1.15]]},
    {"path": "Child", "property": "rotation", "interpolation": "smooth", "keys": [[0, 0], [0.9, 270]]}])";
// Two colour channels go to one drawable, at different key times, next to scale tracks on both
// objects. In the cases with a second listener these channels have more than one place to go.
constexpr const char* kColour = R"([
    {"property": "scale", "interpolation": "smooth", "keys": [[0, 1], [0.45, 1.12], [0.9, 1]]},
    {"path": "Child", "property": "color.a", "interpolation": "smooth", "keys": [[0, 0], [0.45, 0.9], [0.9, 0]]},
    {"path": "Child", "property": "color.r", "keys": [[0, 0.2], [0.9, 0.7]]},
    {"path": "Child", "property": "scale", "interpolation": "smooth", "keys": [[0, 0.9], [0.45, 1.15], [0.9, 0.9]]}])";

// Tracks keyed at the same times share one factor: groups led by a track whose path names
// nothing, by a step track, a smooth and a linear track at the same times (two groups), and
// times that differ in one key or only in a zero's sign.
constexpr const char* kSharedTimes = R"([
    {"path": "Nobody", "property": "scale", "interpolation": "smooth", "keys": [[0, 2], [0.3, 1], [0.9, 2]]},
    {"property": "scale", "interpolation": "smooth", "keys": [[0, 1], [0.3, 1.2], [0.9, 1]]},
    {"path": "Child", "property": "color.a", "interpolation": "smooth", "keys": [[0, 0], [0.3, 0.9], [0.9, 0]]},
    {"path": "Child", "property": "position.x", "keys": [[0, 0], [0.3, 0.7], [0.9, -0.0]]},
    {"path": "Child", "property": "position.y", "interpolation": "step", "keys": [[0, 1], [0.3, 2], [0.9, 3]]},
    {"path": "Child", "property": "rotation", "interpolation": "step", "keys": [[0, 10], [0.3, 20], [0.9, 30]]},
    {"path": "Child", "property": "scale", "interpolation": "smooth", "keys": [[0, 0.9], [0.31, 1.15], [0.9, 0.9]]},
    {"property": "position.y", "keys": [[-0.0, 0.5], [0.3, -0.5], [0.9, 0.5]]},
    {"path": "Child", "property": "color.r", "interpolation": "smooth", "keys": [[0, 0.1], [0.3, 0.6], [0.9, 0.1]]}])";

// Tracks whose last key comes before the clip's end (a score bubble's grown label), one key
// alone, keys all at one time with different values, and a first key at minus zero before a
// last at zero: past the last key each holds what the search finds there.
constexpr const char* kEndsEarly = R"([
    {"property": "scale", "interpolation": "smooth", "keys": [[0, 0.4], [0.12, 1.15], [0.25, 1]]},
    {"property": "position.y", "interpolation": "smooth", "keys": [[0, 0], [0.6, 0.6]]},
    {"path": "Child", "property": "color.a", "keys": [[0, 1], [0.55, 1], [0.7, 0]]},
    {"path": "Child", "property": "position.x", "keys": [[0.3, 2]]},
    {"path": "Child", "property": "position.y", "keys": [[0.4, 1], [0.4, 3]]},
    {"path": "Child", "property": "scale", "interpolation": "step", "keys": [[-0.0, 1], [0, 2]]},
    {"path": "Child", "property": "rotation", "keys": [[0.1, 10], [0.2, 20], [0.2, 30]]}])";

// Plays another clip on the twin (its name is the twin's clip with "Other" in front), so that
// the twin's animation holds two states.
void PlayOther(host::SceneObject* root, const char* how, float fade = 0) {
    auto* anim = root->GetBehaviour<host::Animation>();
    // Relies on the twins being named "A" and "B" by the test.
    const std::string name = root->name() == "A" ? "Direct" : "Blended";
    // The fade time counts only for the two fading forms. Any word other than "other", "back" and
    // "fade-other" fades to the twin's own clip.
    if (std::string_view(how) == "other") anim->Play("Other" + name);
    else if (std::string_view(how) == "back") anim->Play(name);
    else anim->CrossFade(std::string_view(how) == "fade-other" ? "Other" + name : name, fade);
}

// A clip of 0.9 takes 54 frames. TransformsOnce stops at 40, while the clip still runs, and
// TracksEndingEarlyOnce goes to 60, past its end. PingPong in 130 frames runs out, back and out
// again.
INSTANTIATE_TEST_SUITE_P(
    Clips, DirectPoseTest,
    ::testing::Values(
        DirectCase{"TransformsLooping", "Loop", kTransforms, JustTheChild, NoChange},
        DirectCase{"TransformsOnce", "Once", kTransforms, JustTheChild, NoChange, false, 40},
        DirectCase{"TransformsPingPong", "PingPong", kTransforms, JustTheChild, NoChange},
        DirectCase{"FadingInFromRest", "Loop", kColour, JustTheChild, NoChange, true},
        DirectCase{"ColourOnOneDrawable", "Loop", kColour, JustTheChild, NoChange},
        DirectCase{"ColourOnTwoDrawables", "Loop", kColour,
                   [](host::SceneObject* root) { root->children()[0]->AddBehaviour<host::SpriteRenderer>(); }, NoChange},
        DirectCase{"ColourHeardByAnAnimatable", "Loop", kColour,
                   [](host::SceneObject* root) { root->children()[0]->AddBehaviour<Glow>(); }, NoChange},
        DirectCase{"DrawablesAddedAndTakenAway", "Loop", kColour, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       host::SceneObject* child = root->children()[0];
                       // The drawables go from one to two, then lose the first so that only the
                       // newer one is left. After that a Glow comes and goes. Each change comes
                       // while the clip plays, so targets found earlier no longer fit.
                       if (f == 20) child->AddBehaviour<host::SpriteRenderer>();
                       if (f == 50) host::Behaviour::Destroy(child->GetBehaviours<host::SpriteRenderer>()[0]);
                       if (f == 70) child->AddBehaviour<Glow>();
                       if (f == 90) host::Behaviour::Destroy(child->GetBehaviour<Glow>());
                   }},
        DirectCase{"APathThatNamesNothing", "Loop",
                   R"([{"path": "Nobody", "property": "scale", "keys": [[0, 2]]},
                       {"property": "rotation", "keys": [[0, 0], [0.9, 90]]}])",
                   JustTheChild, NoChange},
        DirectCase{"SampledOnKeys", "Loop", kTransforms, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       // Onto the keys that share a time, and back to the first, between frames.
                       auto* anim = root->GetBehaviour<host::Animation>();
                       host::AnimationState* s = anim->State(root->name() == "A" ? "Direct" : "Blended");
                       // The child's position.y has two keys at both 0.45 and 0. Each of the two
                       // times is reached by a jump, and the frame after each sample plays on from
                       // there.
                       const float at[] = {0.45f, 0.0f, 0.45f, 0.3f, 0.0f};
                       if (f >= 10 && f < 15) {
                           s->time = at[f - 10];
                           anim->Sample();
                       }
                   }},
        DirectCase{"SharedKeyTimesLooping", "Loop", kSharedTimes, JustTheChild, NoChange},
        DirectCase{"SharedKeyTimesPingPong", "PingPong", kSharedTimes, JustTheChild, NoChange},
        DirectCase{"SharedKeyTimesFadingIn", "Loop", kSharedTimes, JustTheChild, NoChange, true},
        DirectCase{"SharedKeyTimesSampledOnKeys", "Loop", kSharedTimes, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       auto* anim = root->GetBehaviour<host::Animation>();
                       host::AnimationState* s = anim->State(root->name() == "A" ? "Direct" : "Blended");
                       // Most tracks have a key at 0.3, one has it at 0.31 instead. The times land
                       // on each of these, on both ends and just short of 0.3, where sharing a
                       // factor between unequal tracks would show.
                       const float at[] = {0.3f, 0.0f, 0.31f, 0.3f, 0.9f, 0.0f, 0.2999f};
                       if (f >= 10 && f < 17) {
                           s->time = at[f - 10];
                           anim->Sample();
                       }
                   }},
        // Another clip played in between, and one faded in and out: the clip's keys move on
        // through the blends meanwhile, and the direct poses pick them up after.
        DirectCase{"AnotherClipInBetween", "Loop", kSharedTimes, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       // The clips must be registered before frame 12 plays them for the first
                       // time.
                       if (f == 0) {
                           for (const char* name : {"OtherDirect", "OtherBlended"})
                               DirectPoseTest::AddOther(name);
                       }
                       if (f == 12) PlayOther(root, "other");
                       if (f == 20) PlayOther(root, "back");
                       // A fade of 0.2 takes 12 frames, so the fade back at frame 50 starts while
                       // this one is still under way.
                       if (f == 40) PlayOther(root, "fade-other", 0.2f);
                       if (f == 50) PlayOther(root, "fade-back", 0.3f);
                       // The other clip gets a single frame, the shortest break the direct posing
                       // has to recover from.
                       if (f == 90) PlayOther(root, "other");
                       if (f == 91) PlayOther(root, "back");
                   }},
        DirectCase{"TracksEndingEarlyOnce", "Once", kEndsEarly, JustTheChild, NoChange, false, 60},
        DirectCase{"TracksEndingEarlyLooping", "Loop", kEndsEarly, JustTheChild, NoChange},
        DirectCase{"TracksEndingEarlyPingPong", "PingPong", kEndsEarly, JustTheChild, NoChange},
        DirectCase{"TracksEndingEarlySampledBack", "Loop", kEndsEarly, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       // Past the last keys, then back before them and onto them.
                       auto* anim = root->GetBehaviour<host::Animation>();
                       host::AnimationState* s = anim->State(root->name() == "A" ? "Direct" : "Blended");
                       // At 0.8 every track is past its last key, the latest of which is at 0.7.
                       // The next times go back among the keys, land on the pair at 0.4 and end on
                       // minus zero, so a track treated as finished has to come alive again.
                       const float at[] = {0.8f, 0.1f, 0.25f, 0.4f, 0.0f, 0.85f, 0.3f, -0.0f};
                       if (f >= 30 && f < 38) {
                           s->time = at[f - 30];
                           anim->Sample();
                       }
                   }},
        DirectCase{"LoopRunFar", "Loop", kColour, JustTheChild,
                   [](host::SceneObject* root, int f) {
                       // 7013.37 / 0.9 is about 7792.6, so the clip jumps thousands of rounds
                       // ahead and then goes on frame by frame from the middle of one.
                       if (f == 10) root->GetBehaviour<host::Animation>()->State(root->name() == "A" ? "Direct" : "Blended")->time = 7013.37f;
                   }}),
    [](const ::testing::TestParamInfo<DirectCase>& param) { return std::string(param.param.name); });

// Every clip the game asks for by name ships with the game, and loads.
TEST(GameClips, EveryNamedClipLoads) {
    host::AnimationClips::Clear();
    std::string error;
    // An ASSERT, since without the folder each lookup below would only repeat the same failure.
    ASSERT_TRUE(host::AnimationClips::LoadFolder(DefaultAssetsDir() / "clips", error)) << error;
    for (const char* name : {"Flashing", "Minimizing", "SimpleBump", "CrossBump", "ColorBump", "BlockCrush",
                             "LightningFadeOut", "ScoreBubbleRise", "CrossCrossMix", "SimpleCrossMix",
                             "SimpleSimpleMix", "ColorMix"}) {
        const AnimationClip* c = host::AnimationClips::Find(name);
        // Must stop the test here: the clip is read on the next line, and the later checks use the
        // results of Find without asking again.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length, 0) << name;
    }
    // The destroy tasks wait for these to end by themselves.
    for (const char* name : {"Minimizing", "SimpleBump", "CrossBump", "ColorBump", "LightningFadeOut",
                             "ScoreBubbleRise", "CrossCrossMix", "SimpleCrossMix", "SimpleSimpleMix"})
        EXPECT_EQ(host::AnimationClips::Find(name)->wrapMode, WrapMode::Once) << name;
    // The hint's flash loops and starts and ends at rest, so it can stop at a cycle's start.
    const AnimationClip* flash = host::AnimationClips::Find("Flashing");
    // Needs no null check, as "Flashing" is among the names found above.
    EXPECT_EQ(flash->wrapMode, WrapMode::Loop);
    // Asks the tracks directly for both ends. Going through the clip's loop would fold the full
    // length back to 0 and compare the start with itself.
    for (const AnimationTrack& t : flash->tracks) EXPECT_FLOAT_EQ(t.Evaluate(0), t.Evaluate(flash->length)) << t.property;
    host::AnimationClips::Clear();
}

}  // namespace
