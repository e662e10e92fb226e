/*
 * Keeps a label showing the current level's number after a word in the player's language.
 * OnEnabled writes it at once; OnFrame makes the text again when a stored copy of its sources
 * differs, puts the label right if needed, then sets its watches and sleeps.
 */
#include "ui/level_counter.h"

#include "core/level_profile.h"
#include "host/ui/text_widget.h"
#include "ui/game_settings.h"
#include "host/watched.h"

std::string LevelCounter::Text() const {
    if (!LevelProfile::main) return "";
    const std::string number = std::to_string(LevelProfile::main->level);
    if (RusText.empty() || EngText.empty()) return number;
    return (GameSettings::Eng() ? EngText.get() : RusText.get()) + " " + number;
}

void LevelCounter::OnEnabled() {
    if (!label) label = GetBehaviour<host::TextWidget>();
    if (host::TextWidget* t = label.Get()) t->text = Text();
}

void LevelCounter::OnFrame() {
    if (!label) label = GetBehaviour<host::TextWidget>();
    host::TextWidget* t = label.Get();
    if (!t) return;
    // Made again only when something it is made from changed.
    const LevelProfile* level = LevelProfile::main.get();
    const int number = level ? level->level.get() : 0;
    const bool eng = GameSettings::Eng();
    // madeWithLevel_ tells having no level from a level numbered 0, as number is 0 for both.
    if (!made_ || madeWithLevel_ != (level != nullptr) || madeLevel_ != number || madeEng_ != eng ||
        madeRusWords_ != RusText.revision() || madeEngWords_ != EngText.revision()) {
        madeText_ = Text();
        made_ = true;
        madeWithLevel_ = level != nullptr;
        madeLevel_ = number;
        madeEng_ = eng;
        madeRusWords_ = RusText.revision();
        madeEngWords_ = EngText.revision();
        // Forces the comparison below: the label's own revision does not show that the wanted text
        // has changed.
        shownOn_ = nullptr;
    }
    if (t != shownOn_ || t->text.revision() != shownRevision_) {
        if (t->text != madeText_) t->text = madeText_;
        shownOn_ = t;
        // Read after the assignment, so that this write is not taken for an outside change next
        // time.
        shownRevision_ = t->text.revision();
    }
    // The label shows the text until the level, its number, the language, the words or the
    // label's own text change.
    LevelProfile::main.Watch(this);
    if (level) level->level.Watch(this);
    GameSettings::WatchLanguage(this);
    RusText.Watch(this);
    EngText.Watch(this);
    t->text.Watch(this);
    // A source of the text left without a watch above could change during the sleep and leave the
    // old text standing.
    SleepFrames();
}
