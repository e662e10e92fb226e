/*
 * Exercises the SDL audio device from two sides. The MixerFramesTest cases call the static
 * conversion from clip to interleaved 16-bit stereo frames and need no open device. The
 * MixerAudioDeviceTest cases force SDL's dummy driver before opening the device, then follow its
 * voice handles through playing, looping, stopping and running out of channels. All of it is
 * compiled only where CHIPFALL_HAVE_SDL is defined.
 */
#ifdef CHIPFALL_HAVE_SDL

#include "host/sdl/mixer_audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/log.h"

namespace {

using host::sdl::MixerAudioDevice;

// The default rate equals the output rate used below, so at pitch 1 a clip gives exactly two
// values per sample.
host::AudioClipPtr Clip(std::vector<float> samples, int rate = 44100) {
    return std::make_shared<const host::AudioClip>("clip", rate, std::move(samples));
}

TEST(MixerFramesTest, AClipBecomesStereoFramesAtTheOutputRate) {
    const auto frames = MixerAudioDevice::Frames(*Clip({0.0f, 0.5f, -0.5f, 2.0f}), 1.0f, 44100);
    // Four samples, each written for left and right, make 8 values: sample i sits at 2i and 2i+1.
    // The tolerance of 2 below absorbs the rounding of 0.5 * 32767 = 16383.5.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[2], frames[3]);  // both sides the same
    EXPECT_NEAR(frames[2], 16384, 2);
    EXPECT_NEAR(frames[4], -16384, 2);
    EXPECT_EQ(frames[6], 32767);  // beyond full scale is held at full scale
}

TEST(MixerFramesTest, PitchAndRateChangeTheLength) {
    const std::vector<float> second(44100, 0.25f);
    EXPECT_EQ(MixerAudioDevice::Frames(*Clip(second), 2.0f, 44100).size(), 44100u);      // an octave up: half
    EXPECT_EQ(MixerAudioDevice::Frames(*Clip(second), 0.5f, 44100).size(), 4u * 44100u);  // an octave down: twice
    // 22050 samples at 22050 Hz last one second, so they are stretched to 44100 frames, or 88200
    // values.
    EXPECT_EQ(MixerAudioDevice::Frames(*Clip(std::vector<float>(22050, 0.25f), 22050), 1.0f, 44100).size(),
              2u * 44100u);
}

TEST(MixerFramesTest, AClipWithoutSamplesIsSilenceOfItsLength) {
    const host::AudioClip silent("stand-in", 0.5f);
    const auto frames = MixerAudioDevice::Frames(silent, 1.0f, 44100);
    EXPECT_EQ(frames.size(), 2u * 22050u);
    for (auto f : frames) ASSERT_EQ(f, 0);
}

// The tests run on SDL's dummy audio driver, which plays into nothing.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    // Must run before Open. The final 1 overrides a driver already set in the environment.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { host::AudioDevice::Install(nullptr); }
};

TEST_F(MixerAudioDeviceTest, TheSilentDriverIsNoSoundOutputForThePlayer) {
    std::string reason;
    EXPECT_EQ(MixerAudioDevice::Open(reason), nullptr);
    EXPECT_NE(reason.find("dummy"), std::string::npos) << reason;
}

TEST_F(MixerAudioDeviceTest, WithoutSoundOutputTheNullDeviceStaysAndSaysSoOnce) {
    std::vector<std::string> lines;
    // The sink captures a local by reference, so the old sink goes back before the first
    // assertion, which could leave the test early.
    host::Log::Sink old = host::Log::SetSink([&](host::LogLevel level, std::string_view line) {
        if (level == host::LogLevel::Info) lines.emplace_back(line);
    });
    host::AudioDevice::SetFactory(&host::sdl::CreateMixerDevice);
    const bool installed = host::AudioDevice::InstallBackEnd();
    host::AudioDevice::SetFactory(nullptr);
    host::Log::SetSink(old);
    EXPECT_FALSE(installed);
    EXPECT_FALSE(host::AudioDevice::Current().Audible());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound"), std::string::npos) << lines[0];
}

TEST_F(MixerAudioDeviceTest, VoicesOverlapLoopAndStop) {
    std::string reason;
    // With true as the second argument the dummy driver is accepted, which the one-argument call
    // above refuses.
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(reason, true);
    ASSERT_TRUE(device) << reason;
    const auto longClip = Clip(std::vector<float>(44100 * 30, 0.1f));  // far longer than the test
    // Voice 0 means nothing was started.
    EXPECT_EQ(device->Play(nullptr, 1, 1, false), 0u);

    const auto a = device->Play(longClip, 1, 1, false);
    const auto b = device->Play(longClip, 0.5f, 1.5f, false);  // the same clip again, beside it
    const auto music = device->Play(longClip, 0.3f, 1, true);
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    EXPECT_TRUE(device->IsPlaying(music));

    device->SetVolume(music, 0.1f);
    device->SetPitch(a, 2.0f);
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
    device->Stop(a);  // stopping twice is harmless
}

TEST_F(MixerAudioDeviceTest, WhenEveryChannelIsBusyTheOldestOneShotGivesWay) {
    std::string reason;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(reason, true);
    ASSERT_TRUE(device) << reason;
    const auto longClip = Clip(std::vector<float>(44100 * 30, 0.1f));
    const auto music = device->Play(longClip, 1, 1, true);
    std::vector<host::AudioDevice::Voice> shots;
    // The music is older than all the shots, so choosing by age alone would end it first. The loop
    // has to start more shots than there are channels, or the first would still be playing.
    for (int i = 0; i < 40; ++i) shots.push_back(device->Play(longClip, 1, 1, false));
    EXPECT_FALSE(device->IsPlaying(shots.front()));
    EXPECT_TRUE(device->IsPlaying(shots.back()));
    EXPECT_TRUE(device->IsPlaying(music));  // one-shots never take the music's channel
}

}  // namespace

#endif
