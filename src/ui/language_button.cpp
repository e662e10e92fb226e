/*
 * Copies the language setting to the slider on the first frame and back in UpdateLanguage, where a
 * value other than exactly 1 turns English off.
 */
#include "ui/language_button.h"

#include "host/ui/slider_widget.h"
#include "ui/game_settings.h"

void LanguageButton::OnFirstFrame() {
    if (host::SliderWidget* s = Slider.Get()) s->SetValue(GameSettings::Eng() ? 1.0f : 0.0f);
}

void LanguageButton::UpdateLanguage() {
    if (host::SliderWidget* s = Slider.Get()) GameSettings::SetEng(s->value() == 1.0f);
}
