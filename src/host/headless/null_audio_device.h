#pragma once

#include <map>

#include "host/audio.h"

namespace host {

// The silent mixer of headless runs and tests: a voice sounds for its clip's length (divided
// by its pitch) of real time, measured on the game's unscaled clock, so a run replays exactly.
class NullAudioDevice final : public AudioDevice {
public:
    Voice Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    bool IsPlaying(Voice voice) const override;
    bool Audible() const override { return false; }

    // Voices started and not yet found ended (for tests).
    std::size_t VoiceCount() const { return voices_.size(); }

private:
    struct VoiceState {
        double start = 0;
        double length = 0;  // seconds of real time at the voice's pitch
        bool loop = false;
    };
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
};

}  // namespace host
