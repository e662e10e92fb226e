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
    host::TextWidget* t = text.Get();
    if (!t) return;
    // Most frames the text already reads so.
    const std::string& wording = GameSettings::Eng() ? EngText : RusText;
    if (t->text != wording) t->text = wording;
}
