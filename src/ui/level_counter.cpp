#include "ui/level_counter.h"

#include "core/level_profile.h"
#include "host/ui/text_widget.h"
#include "ui/game_settings.h"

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
    if (!made_ || madeWithLevel_ != (level != nullptr) || madeLevel_ != number || madeEng_ != eng ||
        madeRusWords_ != RusText.revision() || madeEngWords_ != EngText.revision()) {
        madeText_ = Text();
        made_ = true;
        madeWithLevel_ = level != nullptr;
        madeLevel_ = number;
        madeEng_ = eng;
        madeRusWords_ = RusText.revision();
        madeEngWords_ = EngText.revision();
        shownOn_ = nullptr;
    }
    if (t == shownOn_ && t->text.revision() == shownRevision_) return;
    if (t->text != madeText_) t->text = madeText_;
    shownOn_ = t;
    shownRevision_ = t->text.revision();
}
