#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"

struct Mix_Chunk;

namespace host::sdl {

// The audio device over SDL_mixer: every voice is a mixer channel playing a chunk made from
// the clip (stereo 16-bit at the output rate, resampled for the voice's pitch), so one-shots
// overlap freely and a looping voice, such as the music, loops without a seam. Two channels
// are kept for looping voices. A pitch change on a voice already sounding takes effect on its
// next Play: a chunk cannot be retuned while it plays.
class MixerAudioDevice final : public AudioDevice {
public:
    static constexpr int outputRate = 44100;

    // Opens the sound output; nullptr with a reason when there is none. The dummy driver
    // counts as none unless `acceptSilentDriver` (tests).
    static std::unique_ptr<MixerAudioDevice> Open(std::string& reason, bool acceptSilentDriver = false);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    Voice Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    bool IsPlaying(Voice voice) const override;

    // The clip as interleaved stereo 16-bit frames at `rate`, played at `pitch` (a clip
    // without samples gives silence of its length).
    static std::vector<std::int16_t> Frames(const AudioClip& clip, float pitch, int rate);

private:
    MixerAudioDevice() = default;

    struct Sound {
        AudioClipPtr clip;
        float pitch = 1;
        std::vector<std::int16_t> frames;
        Mix_Chunk* chunk = nullptr;
    };
    Sound* SoundFor(const AudioClipPtr& clip, float pitch);
    void ForgetUnused();
    int FreeChannel(bool loop);
    int ChannelOf(Voice voice) const;

    std::vector<std::unique_ptr<Sound>> sounds_;
    std::vector<Voice> channelVoice_;
    Voice next_ = 1;
};

// The factory the program installs with AudioDevice::SetFactory.
std::unique_ptr<AudioDevice> CreateMixerDevice(std::string& reason);

}  // namespace host::sdl
