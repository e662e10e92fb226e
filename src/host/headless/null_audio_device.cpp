#include "host/headless/null_audio_device.h"

#include "host/clock.h"

namespace host {

namespace {
double LengthAt(const AudioClip& clip, float pitch) {
    const double p = pitch > 0.01f ? pitch : 0.01;
    return clip.length / p;
}
}  // namespace

AudioDevice::Voice NullAudioDevice::Play(const AudioClipPtr& clip, float /*volume*/, float pitch, bool loop) {
    if (!clip) return 0;
    // Voices that have ended are forgotten here, so a long run keeps the table small.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!IsPlaying(it->first)) it = voices_.erase(it);
        else ++it;
    }
    const Voice v = next_++;
    if (next_ == 0) next_ = 1;
    voices_[v] = VoiceState{Clock::realTime(), LengthAt(*clip, pitch), loop};
    return v;
}

void NullAudioDevice::Stop(Voice voice) { voices_.erase(voice); }

void NullAudioDevice::SetVolume(Voice /*voice*/, float /*volume*/) {}

void NullAudioDevice::SetPitch(Voice /*voice*/, float /*pitch*/) {}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.loop) return true;
    // A clip started in this frame counts as playing until a later frame passes its end.
    return Clock::realTime() - it->second.start < it->second.length;
}

}  // namespace host
