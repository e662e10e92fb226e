#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_synth.h"

namespace {

struct Level {
    float peak = 0;
    float rms = 0;
    float mean = 0;
};

Level Measure(const std::vector<float>& s) {
    Level l;
    double sum = 0, squares = 0;
    for (float x : s) {
        l.peak = std::max(l.peak, std::fabs(x));
        sum += x;
        squares += static_cast<double>(x) * x;
    }
    if (!s.empty()) {
        l.mean = static_cast<float>(sum / static_cast<double>(s.size()));
        l.rms = static_cast<float>(std::sqrt(squares / static_cast<double>(s.size())));
    }
    return l;
}

int SamplesIn(float seconds) { return static_cast<int>(std::lround(seconds * SoundSynth::rate)); }

struct EffectCase {
    const char* name;
    int variants;
    float seconds;
};

// Every effect the sound player knows, with the variants and lengths the sound bank asks for.
const EffectCase effects[] = {
    {"ChipHit", 3, 0.12f},       {"ChipCrush", 3, 0.3f},       {"BombCrush", 1, 0.8f},
    {"CrossBombCrush", 1, 0.8f}, {"ColorBombCrush", 1, 1.0f},  {"SwapSuccess", 1, 0.25f},
    {"SwapFailed", 1, 0.3f},     {"CreateBomb", 1, 0.4f},      {"CreateCrossBomb", 1, 0.4f},
    {"CreateColorBomb", 1, 0.5f}, {"TimeWarrning", 1, 0.2f},   {"YouWin", 1, 2.0f},
    {"YouLose", 1, 2.0f},        {"Buy", 1, 0.5f},             {"block crash", 1, 0.35f},
    {"Weed1", 1, 0.4f},
};

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, IsAudibleCleanAndExactlyAsLongAsAsked) {
    const EffectCase& c = GetParam();
    for (int v = 0; v < c.variants; ++v) {
        SCOPED_TRACE(std::string(c.name) + " variant " + std::to_string(v));
        const std::vector<float> s = SoundSynth::Effect(c.name, v, c.seconds);
        ASSERT_EQ(static_cast<int>(s.size()), SamplesIn(c.seconds));
        const Level l = Measure(s);
        EXPECT_LE(l.peak, 1.0f);   // never clips
        EXPECT_GT(l.peak, 0.2f);   // clearly heard
        EXPECT_GT(l.rms, 0.01f);   // not a lone click
        EXPECT_LT(std::fabs(l.mean), 0.002f);
        // Starts and ends on silence, so no click when it starts or is cut.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}

TEST_P(EffectTest, IsTheSameOnEveryCall) {
    const EffectCase& c = GetParam();
    EXPECT_EQ(SoundSynth::Effect(c.name, 0, c.seconds), SoundSynth::Effect(c.name, 0, c.seconds));
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectTest, ::testing::ValuesIn(effects),
                         [](const ::testing::TestParamInfo<EffectCase>& param) {
                             std::string n = param.param.name;
                             std::erase(n, ' ');
                             return n;
                         });

TEST(SoundSynthTest, VariantsOfAnEffectDiffer) {
    EXPECT_NE(SoundSynth::Effect("ChipCrush", 0, 0.3f), SoundSynth::Effect("ChipCrush", 1, 0.3f));
    EXPECT_NE(SoundSynth::Effect("ChipHit", 1, 0.12f), SoundSynth::Effect("ChipHit", 2, 0.12f));
}

TEST(SoundSynthTest, UnknownNamesAndEmptyLengthsGiveNothing) {
    EXPECT_TRUE(SoundSynth::Effect("Fanfare", 0, 0.5f).empty());
    EXPECT_TRUE(SoundSynth::Effect("ChipCrush", 0, 0.0f).empty());
    EXPECT_TRUE(SoundSynth::Effect("ChipCrush", -1, 0.3f).empty());
    EXPECT_TRUE(SoundSynth::Music("Credits").empty());
    EXPECT_EQ(SoundSynth::MusicLength("Credits"), 0.0f);
}

class MusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicTest, IsAModestCleanLoopOfItsLength) {
    const std::vector<float> s = SoundSynth::Music(GetParam());
    ASSERT_EQ(static_cast<int>(s.size()), SamplesIn(SoundSynth::MusicLength(GetParam())));
    EXPECT_GT(SoundSynth::MusicLength(GetParam()), 10.0f);
    const Level l = Measure(s);
    EXPECT_LE(l.peak, 0.5f);  // music stays under the effects
    EXPECT_GT(l.peak, 0.2f);
    EXPECT_GT(l.rms, 0.02f);
    EXPECT_LT(std::fabs(l.mean), 0.002f);

    // The step from the last sample back to the first is an ordinary step of the track, not
    // a jump: it is within what 99 in 100 steps inside the track stay under.
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    const float usual = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), usual);

    // And the loop does not fade out or in around its seam: the last and first quarter
    // second are about as loud as the track as a whole.
    const int quarter = SamplesIn(0.25f);
    const Level tail = Measure(std::vector<float>(s.end() - quarter, s.end()));
    const Level head = Measure(std::vector<float>(s.begin(), s.begin() + quarter));
    EXPECT_GT(tail.rms, 0.3f * l.rms);
    EXPECT_GT(head.rms, 0.3f * l.rms);
}

TEST_P(MusicTest, IsTheSameOnEveryCall) { EXPECT_EQ(SoundSynth::Music(GetParam()), SoundSynth::Music(GetParam())); }

INSTANTIATE_TEST_SUITE_P(BothTracks, MusicTest, ::testing::Values("Menu", "Field"));

TEST(SoundSynthTest, TheTracksDiffer) {
    EXPECT_NE(SoundSynth::MusicLength("Menu"), SoundSynth::MusicLength("Field"));
}

}  // namespace
