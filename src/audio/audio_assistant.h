#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio.h"
#include "host/object.h"
#include "host/task.h"

// The game's one sound player: a music source that cross-fades between the menu and board
// tracks, an effects source for named effects (a name sounds at most once per short mixing
// window), and a pool of sources for effects that need their own pitch. Where nothing is
// played to anyone (host::Scene::unseen, the simulator), no effect sounds and the music
// stays as it starts.
class AudioAssistant : public host::Cloneable<AudioAssistant> {
public:
    using Clips = std::vector<host::AudioClipPtr>;

    static inline AudioAssistant* main = nullptr;

    host::Ref<host::AudioSource> music;
    host::Ref<host::AudioSource> sfx;
    int SoundBufferSize = 10;
    std::vector<host::Ref<host::AudioSource>> inactiveAudio;
    std::vector<host::Ref<host::AudioSource>> activeAudio;
    float musicVolume = 1;

    host::AudioClipPtr menuMusic;
    host::AudioClipPtr fieldMusic;
    Clips chipHit;
    Clips chipCrush;
    Clips bombCrush;
    Clips crossBombCrush;
    Clips colorBombCrush;
    Clips swapSuccess;
    Clips swapFailed;
    Clips createBomb;
    Clips createCrossBomb;
    Clips createColorBomb;
    Clips timeWarrning;
    Clips youWin;
    Clips youLose;
    Clips buy;
    // Clips for PlaySound, found by clip name.
    Clips Sounds;

    // Effect name -> its variants; refilled whenever an assistant is created.
    static inline std::map<std::string, Clips, std::less<>> data;
    // Names fired in the current mixing window.
    static inline std::vector<std::string> mixBuffer;
    static inline float mixBufferClearDelay = 0.05f;

    // Every effect name that actually sounded (through Shot or PlaySound), in order, since the
    // last TakeSounded: what the headless driver reports.
    std::vector<std::string> sounded;

    // Fires one random variant of the named effect on the effects source, at most once per
    // mixing window; nothing while sound is off or for an unknown name.
    static void Shot(std::string_view clip);
    // Plays the clip named `soundName` from Sounds on a free pool source at `pitch`.
    void PlaySound(std::string_view soundName, float pitch);
    // Cross-fades the music to "Menu" or "Field"; other names change nothing.
    void PlayMusic(std::string_view track);
    // Switches the music on or off.
    void SetMusic(bool enable);

    // The names sounded since the previous call.
    std::vector<std::string> TakeSounded();

    // The player's switches: on unless the settings store holds 0 or less under the key.
    static bool SoundOn();
    static bool MusicOn();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    host::Task MixBufferRoutine();
    // A variant index below `count` from the assistant's own stream. Sounds never draw from the
    // game's random numbers, so switching sound off does not change what a seed deals.
    int PickVariant(int count);
    std::uint64_t variantState_ = 0;
    host::Task CrossFade(host::AudioClipPtr clip);
};
