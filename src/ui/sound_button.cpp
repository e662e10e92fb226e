/*
 * Changes the sound setting by a flip or from the slider's position, while a per-frame check keeps
 * the icon opposite to it.
 */
#include "ui/sound_button.h"

#include "host/ui/slider_widget.h"
#include "ui/game_settings.h"

void SoundButton::OnFirstFrame() {
    if (host::SliderWidget* s = Slider.Get()) s->SetValue(GameSettings::SoundOn() ? 1.0f : 0.0f);
}

void SoundButton::OnFrame() {
    if (host::SceneObject* d = Disable.Get()) {
        const bool off = !GameSettings::SoundOn();
        // Written only on a difference, so a steady setting causes no repeated SetActive calls.
        if (d->activeFlag() != off) d->SetActive(off);
    }
}

void SoundButton::ChangeSound() { GameSettings::SetSoundOn(!GameSettings::SoundOn()); }

void SoundButton::UpdateSound() {
    if (host::SliderWidget* s = Slider.Get()) GameSettings::SetSoundOn(s->value() == 1.0f);
}
