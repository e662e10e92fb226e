#include "ui/localizer.h"

#include "host/ui/text_widget.h"
#include "ui/game_settings.h"

void Localizer::OnEnabled() {
    // Right when shown, so that a page never shows a frame of the other language.
    if (text) Write();
}

void Localizer::OnFirstFrame() {
    text = GetBehaviour<host::TextWidget>();
    Write();
}

void Localizer::OnFrame() { Write(); }

void Localizer::Write() {
    if (host::TextWidget* t = text.Get()) t->text = GameSettings::Eng() ? EngText : RusText;
}
