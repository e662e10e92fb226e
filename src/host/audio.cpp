/*
 * Holds the one sound device and drives it for each AudioSource. A null device stands in from the
 * start and whenever nullptr is installed, so Current can always be dereferenced. A source
 * remembers only the voice its Play started, and its setters reach the device only while that
 * voice is held.
 */
#include "host/audio.h"

#include "host/headless/null_audio_device.h"
#include "host/log.h"

namespace host {

namespace {
std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}

AudioDevice::Factory& InstalledFactory() {
    static AudioDevice::Factory factory = nullptr;
    return factory;
}
}  // namespace

void AudioDevice::SetFactory(Factory factory) { InstalledFactory() = factory; }

bool AudioDevice::InstallBackEnd() {
    // Stands when no factory is set; a factory that fails can replace it with its own reason.
    std::string reason = "this build has no sound back end";
    std::unique_ptr<AudioDevice> device = InstalledFactory() ? InstalledFactory()(reason) : nullptr;
    if (!device) {
        Log::Info("no sound: " + reason + "; playing silently");
        return false;
    }
    Install(std::move(device));
    return true;
}

AudioDevice& AudioDevice::Current() { return *Installed(); }

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    Installed() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

// voice_ is left at 0, or destroying the copy would stop the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), clip(other.clip), loop(other.loop), volume_(other.volume_),
      pitch_(other.pitch_) {}

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (voice_) AudioDevice::Current().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    if (voice_) AudioDevice::Current().SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
    // Without this the old voice's number would be overwritten and a looping sound could no longer
    // be stopped.
    Stop();
    if (clip) voice_ = AudioDevice::Current().Play(clip, volume_, pitch_, loop);
}

void AudioSource::Stop() {
    if (voice_) AudioDevice::Current().Stop(voice_);
    voice_ = 0;
}

// voice_ stays set after a clip runs out, so the device has to be asked.
bool AudioSource::isPlaying() const { return voice_ != 0 && AudioDevice::Current().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    // The voice is not kept, so Stop and later volume changes do not reach it.
    if (oneShot) AudioDevice::Current().Play(oneShot, volume_ * volumeScale, pitch_, false);
}

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace host
