#include "ui/move_counter.h"

#include "core/level_profile.h"
#include "session/session_assistant.h"

void MoveCounter::OnFrame() {
    const auto write = [this](int moves) { shown_.Write(moves, label, [moves] { return std::to_string(moves); }); };
    if (IsLevelTarget) {
        if (LevelProfile::main) write(LevelProfile::main->moveCount);
    } else if (SessionAssistant* session = SessionAssistant::main) {
        write(session->movesCount);
        // Until the moves left or the label change, every frame would write the same.
        session->movesCount.Watch(this);
        label.Watch(this);
        SleepFrames();
    }
}
