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
    const host::Watched<std::string>& wording = GameSettings::Eng() ? EngText : RusText;
    // Most frames the text still reads as it did when last found to read so.
    if (t == shownOn_ && t->text.revision() == shownRevision_ && wording.revision() == wordingRevision_) return;
    if (t->text != wording) t->text = wording;
    shownOn_ = t;
    shownRevision_ = t->text.revision();
    wordingRevision_ = wording.revision();
}
