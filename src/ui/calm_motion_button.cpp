/*
 * Loads the saved setting into the slider on the first frame; UpdateCalmMotion carries the
 * slider's position back to the settings.
 */
#include "ui/calm_motion_button.h"

#include "host/ui/slider_widget.h"
#include "ui/game_settings.h"

void CalmMotionButton::OnFirstFrame() {
    if (host::SliderWidget* s = Slider.Get()) s->SetValue(GameSettings::CalmMotion() ? 1.0f : 0.0f);
}

void CalmMotionButton::UpdateCalmMotion() {
    // Only exactly 1 counts as on: a value of 0.5 would be saved as off.
    if (host::SliderWidget* s = Slider.Get()) GameSettings::SetCalmMotion(s->value() == 1.0f);
}
