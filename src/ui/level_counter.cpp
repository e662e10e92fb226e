#include "ui/level_counter.h"

#include "core/level_profile.h"
#include "host/ui/text_widget.h"
#include "ui/game_settings.h"

std::string LevelCounter::Text() const {
    if (!LevelProfile::main) return "";
    const std::string number = std::to_string(LevelProfile::main->level);
    if (RusText.empty() || EngText.empty()) return number;
    return (GameSettings::Eng() ? EngText : RusText) + " " + number;
}

void LevelCounter::OnEnabled() {
    if (!label) label = GetBehaviour<host::TextWidget>();
    if (host::TextWidget* t = label.Get()) t->text = Text();
}
