/*
 * Builds one sentence from two independent switches, goal then limit, with the wording looked up
 * by key and a number put in only where the sentence carries one.
 */
#include "ui/target_description_display.h"

#include "core/level_profile.h"
#include "ui/game_settings.h"
#include "ui/timer.h"
#include "ui/ui_strings.h"

std::string TargetDescriptionDisplay::Describe(const LevelProfile& p, bool eng) {
    std::string goal;
    switch (p.target) {
        case FieldTarget::Score: goal = UiStrings::Format("goal.Score", eng, {std::to_string(p.firstStarScore)}); break;
        case FieldTarget::Jelly: goal = UiStrings::Get("goal.Jelly", eng); break;
        case FieldTarget::Block: goal = UiStrings::Get("goal.Block", eng); break;
        case FieldTarget::Color: goal = UiStrings::Get("goal.Color", eng); break;
        case FieldTarget::SugarDrop: goal = UiStrings::Get("goal.SugarDrop", eng); break;
    }
    std::string limit;
    switch (p.limitation) {
        case Limitation::Moves: limit = UiStrings::Format("limit.Moves", eng, {std::to_string(p.moveCount)}); break;
        // The duration goes through the same formatter as the running timer, so 75 seconds read
        // "01:15" in both places.
        case Limitation::Time:
            limit = UiStrings::Format("limit.Time", eng, {Timer::ToTimerFormat(static_cast<float>(p.duraction))});
            break;
    }
    return goal + " " + limit;
}

void TargetDescriptionDisplay::OnEnabled() {
    // Written on enabling only, so a change of level or language shows the next time the object is
    // enabled.
    text = LevelProfile::main ? Describe(*LevelProfile::main, GameSettings::Eng()) : std::string();
}
