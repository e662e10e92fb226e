#include "ui/localizer.h"

#include "host/ui/text_widget.h"
#include "ui/game_settings.h"

host::TextWidget* Localizer::text() const { return text_.Get(); }

void Localizer::SetText(host::TextWidget* widget) {
    text_ = widget;
    WakeFrames();
}

void Localizer::OnEnabled() {
    // Right when shown, so that a page never shows a frame of the other language.
    if (text_) Write();
}

void Localizer::OnFirstFrame() {
    text_ = GetBehaviour<host::TextWidget>();
    Write();
}

void Localizer::OnFrame() { Write(true); }

void Localizer::Write(bool mayRest) {
    host::TextWidget* t = text_.Get();
    if (!t) return;
    const host::Watched<std::string>& wording = GameSettings::Eng() ? EngText : RusText;
    // Most frames the text still reads as it did when last found to read so.
    if (!(t == shownOn_ && t->text.revision() == shownRevision_ && wording.revision() == wordingRevision_)) {
        if (t->text != wording) t->text = wording;
        shownOn_ = t;
        shownRevision_ = t->text.revision();
        wordingRevision_ = wording.revision();
    }
    if (!mayRest) return;
    // Nothing to do until one of these changes (a widget that goes wakes it too).
    t->text.Watch(this);
    EngText.Watch(this);
    RusText.Watch(this);
    GameSettings::WatchLanguage(this);
    SleepFrames();
}
