/*
 * Builds a complete set of the game's clips and hands shared pointers to them to an assistant.
 * Fill asks the current audio device whether it is audible and picks one of two banks, which Made
 * constructs when first needed. A bank's constructor does all the work, with the two music tracks
 * on threads of their own when samples are wanted, and the bank is only read after that.
 */
#include "audio/sound_bank.h"

#include <future>
#include <memory>
#include <string>

#include "audio/audio_assistant.h"
#include "audio/sound_synth.h"
#include "host/audio.h"

namespace {

// Every clip of the game, with samples or as silent stand-ins of the same lengths.
class Bank {
public:
    // The lambdas use this object from other threads, so withSamples_ is set before they start and
    // both futures are collected before the constructor ends. If an effect throws, the futures of
    // running threads still wait in their destructors.
    explicit Bank(bool withSamples) : withSamples_(withSamples) {
        // The tracks are the bulk of the work: they are made beside the effects.
        auto menu = std::async(launch(), [this] { return Track("Menu"); });
        auto field = std::async(launch(), [this] { return Track("Field"); });
        chipHit = Variants("ChipHit", "chipHit", 3, 0.12f);
        chipCrush = Variants("ChipCrush", "chipCrush", 3, 0.3f);
        bombCrush = Variants("BombCrush", "bombCrush", 1, 0.8f);
        crossBombCrush = Variants("CrossBombCrush", "crossBombCrush", 1, 0.8f);
        colorBombCrush = Variants("ColorBombCrush", "colorBombCrush", 1, 1.0f);
        swapSuccess = Variants("SwapSuccess", "swapSuccess", 1, 0.25f);
        swapFailed = Variants("SwapFailed", "swapFailed", 1, 0.3f);
        createBomb = Variants("CreateBomb", "createBomb", 1, 0.4f);
        createCrossBomb = Variants("CreateCrossBomb", "createCrossBomb", 1, 0.4f);
        createColorBomb = Variants("CreateColorBomb", "createColorBomb", 1, 0.5f);
        timeWarrning = Variants("TimeWarrning", "timeWarrning", 1, 0.2f);
        youWin = Variants("YouWin", "youWin", 1, 2.0f);
        youLose = Variants("YouLose", "youLose", 1, 2.0f);
        buy = Variants("Buy", "buy", 1, 0.5f);
        // These two keep their plain names, with no variant number added.
        sounds = {Effect("block crash", "block crash", 0, 0.35f), Effect("Weed1", "Weed1", 0, 0.4f)};
        menuMusic = menu.get();
        fieldMusic = field.get();
    }

    AudioAssistant::Clips chipHit, chipCrush, bombCrush, crossBombCrush, colorBombCrush, swapSuccess, swapFailed,
        createBomb, createCrossBomb, createColorBomb, timeWarrning, youWin, youLose, buy, sounds;
    host::AudioClipPtr menuMusic, fieldMusic;

private:
    // A silent track is just a name and a length, so it is not worth a thread: deferred work runs
    // inside get().
    std::launch launch() const { return withSamples_ ? std::launch::async : std::launch::deferred; }

    host::AudioClipPtr Effect(const std::string& synthName, const std::string& clipName, int variant,
                              float seconds) const {
        if (!withSamples_) return std::make_shared<const host::AudioClip>(clipName, seconds);
        return std::make_shared<const host::AudioClip>(clipName, SoundSynth::rate,
                                                       SoundSynth::Effect(synthName, variant, seconds));
    }

    // Variants count from 0 for the synthesiser but from 1 in clip names: a count of 3 gives
    // chipHit1 to chipHit3 from variants 0 to 2.
    AudioAssistant::Clips Variants(const std::string& synthName, const std::string& clipName, int count,
                                   float seconds) const {
        AudioAssistant::Clips clips;
        for (int i = 0; i < count; ++i) clips.push_back(Effect(synthName, clipName + std::to_string(i + 1), i, seconds));
        return clips;
    }

    host::AudioClipPtr Track(const std::string& name) const {
        if (!withSamples_) return std::make_shared<const host::AudioClip>(name, SoundSynth::MusicLength(name));
        return std::make_shared<const host::AudioClip>(name, SoundSynth::rate, SoundSynth::Music(name));
    }

    bool withSamples_;
};

// Each static is built the first time its branch is reached, so a silent run never synthesises
// samples. The language makes that first construction thread-safe.
const Bank& Made(bool withSamples) {
    if (withSamples) {
        static const Bank heard(true);
        return heard;
    }
    static const Bank silent(false);
    return silent;
}

}  // namespace

// The device is asked on every call, so after a device change newly filled assistants may get the
// other bank while earlier ones keep their clips.
void SoundBank::Fill(AudioAssistant& audio) {
    const Bank& bank = Made(host::AudioDevice::Current().Audible());
    audio.chipHit = bank.chipHit;
    audio.chipCrush = bank.chipCrush;
    audio.bombCrush = bank.bombCrush;
    audio.crossBombCrush = bank.crossBombCrush;
    audio.colorBombCrush = bank.colorBombCrush;
    audio.swapSuccess = bank.swapSuccess;
    audio.swapFailed = bank.swapFailed;
    audio.createBomb = bank.createBomb;
    audio.createCrossBomb = bank.createCrossBomb;
    audio.createColorBomb = bank.createColorBomb;
    audio.timeWarrning = bank.timeWarrning;
    audio.youWin = bank.youWin;
    audio.youLose = bank.youLose;
    audio.buy = bank.buy;
    audio.Sounds = bank.sounds;
    audio.menuMusic = bank.menuMusic;
    audio.fieldMusic = bank.fieldMusic;
}
