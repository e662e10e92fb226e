/*
 * Carries the music setting between the slider and the audio, reading the slider back as the
 * deciding value.
 */
#include "ui/music_button.h"

#include "audio/audio_assistant.h"
#include "host/ui/slider_widget.h"
#include "ui/game_settings.h"

void MusicButton::OnFirstFrame() {
    // The slider is set first because UpdateMusicState reads it back; otherwise its initial
    // position would overwrite the setting.
    if (host::SliderWidget* s = Slider.Get()) s->SetValue(GameSettings::MusicOn() ? 1.0f : 0.0f);
    UpdateMusicState();
}

void MusicButton::UpdateMusicState() {
    // Only exactly 1 counts as on; 0.99 gives off.
    if (host::SliderWidget* s = Slider.Get()) GameSettings::SetMusicOn(s->value() == 1.0f);
    if (AudioAssistant::main) AudioAssistant::main->SetMusic(GameSettings::MusicOn());
}

void MusicButton::ChangeMusic() {
    GameSettings::SetMusicOn(!GameSettings::MusicOn());
    UpdateMusicState();
}
