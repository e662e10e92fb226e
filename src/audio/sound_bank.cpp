#include "audio/sound_bank.h"

#include <memory>
#include <string>

#include "audio/audio_assistant.h"

namespace {
host::AudioClipPtr Clip(std::string name, float seconds) {
    return std::make_shared<const host::AudioClip>(std::move(name), seconds);
}

AudioAssistant::Clips Variants(const std::string& name, int count, float seconds) {
    AudioAssistant::Clips clips;
    for (int i = 1; i <= count; ++i) clips.push_back(Clip(name + std::to_string(i), seconds));
    return clips;
}
}  // namespace

void SoundBank::Fill(AudioAssistant& audio) {
    audio.chipHit = Variants("chipHit", 3, 0.12f);
    audio.chipCrush = Variants("chipCrush", 3, 0.3f);
    audio.bombCrush = Variants("bombCrush", 1, 0.8f);
    audio.crossBombCrush = Variants("crossBombCrush", 1, 0.8f);
    audio.colorBombCrush = Variants("colorBombCrush", 1, 1.0f);
    audio.swapSuccess = Variants("swapSuccess", 1, 0.25f);
    audio.swapFailed = Variants("swapFailed", 1, 0.3f);
    audio.createBomb = Variants("createBomb", 1, 0.4f);
    audio.createCrossBomb = Variants("createCrossBomb", 1, 0.4f);
    audio.createColorBomb = Variants("createColorBomb", 1, 0.5f);
    audio.timeWarrning = Variants("timeWarrning", 1, 0.2f);
    audio.youWin = Variants("youWin", 1, 2.0f);
    audio.youLose = Variants("youLose", 1, 2.0f);
    audio.buy = Variants("buy", 1, 0.5f);
    audio.Sounds = {Clip("block crash", 0.35f), Clip("Weed1", 0.4f)};
    audio.menuMusic = Clip("Menu", 32.0f);
    audio.fieldMusic = Clip("Field", 48.0f);
}
