#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/object.h"

namespace host {

// A piece of sound: mono samples at a sample rate, made by the game's synthesiser. A clip
// without samples still has a length, so a silent stand-in plays (and ends) like the real one.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // -1..1
    float length = 0;            // seconds; taken from the samples when they are given

    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}
    AudioClip(std::string clipName, int rate, std::vector<float> data)
        : name(std::move(clipName)), sampleRate(rate), samples(std::move(data)),
          length(rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f) {}
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The mixer behind every audio source. One device serves the whole game; the window back end
// installs a real one, headless runs and tests use the null device.
class AudioDevice {
public:
    using Voice = std::uint32_t;  // 0: none
    virtual ~AudioDevice() = default;

    // Starts `clip`; returns the voice that plays it (never 0 for a clip).
    virtual Voice Play(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    // Whether the voice is still sounding (a looping voice sounds until stopped).
    virtual bool IsPlaying(Voice voice) const = 0;
    // Whether anyone hears this device (false for the null device: clips need no samples).
    virtual bool Audible() const { return true; }

    // The installed device; the null device until another is installed.
    static AudioDevice& Current();
    // Installs `device` (nullptr: back to the null device). Voices of the old device are lost.
    static void Install(std::unique_ptr<AudioDevice> device);

    // Makes the back end's device, or nullptr with a one-line reason; the program sets it.
    using Factory = std::unique_ptr<AudioDevice> (*)(std::string& reason);
    static void SetFactory(Factory factory);
    // Installs the back end's device; without one (no factory, no sound output) the null
    // device stays, with one info line in the log. True when a real device was installed.
    static bool InstallBackEnd();
};

// An audio source on a scene object: one clip with volume, pitch and loop, played and stopped
// as a whole, plus one-shots that overlap freely and need no tracking.
class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipPtr clip;
    bool loop = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy plays nothing yet

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);

    // Plays `clip` from its start, ending whatever this source played before.
    void Play();
    void Stop();
    // Whether the clip started by Play still sounds.
    bool isPlaying() const;
    // Fires `oneShot` once at `volumeScale` x this source's volume, beside whatever else plays.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

protected:
    void OnDestroyed() override;

private:
    float volume_ = 1;
    float pitch_ = 1;
    AudioDevice::Voice voice_ = 0;
};

}  // namespace host
