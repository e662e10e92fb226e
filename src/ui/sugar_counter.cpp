/*
 * Rewrites the label each frame from the level's or the session's count, and leaves the last text
 * standing when that object is absent.
 */
#include "ui/sugar_counter.h"

#include "core/level_profile.h"
#include "session/session_assistant.h"

void SugarCounter::OnFrame() {
    if (IsLevelTarget) {
        if (LevelProfile::main) label = std::to_string(LevelProfile::main->targetSugarDropsCount);
    } else if (SessionAssistant::main) {
        label = std::to_string(SessionAssistant::main->targetSugarDropsCount);
    }
}
