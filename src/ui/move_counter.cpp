#include "ui/move_counter.h"

#include "core/level_profile.h"
#include "session/session_assistant.h"

void MoveCounter::OnFrame() {
    if (IsLevelTarget) {
        if (LevelProfile::main) label = std::to_string(LevelProfile::main->moveCount);
    } else if (SessionAssistant::main) {
        label = std::to_string(SessionAssistant::main->movesCount);
    }
}
