#include "tools/window_level_flow.h"

#include "host/application.h"
#include "session/session_assistant.h"

void WindowLevelFlow::Quit() { StartTask(QuitRoutine()); }

host::Task WindowLevelFlow::QuitRoutine() {
    if (SessionAssistant* session = SessionAssistant::main) {
        session->StopAllTasks();
        // The quit is the session's own task: should the session go first, the task ends with
        // it instead of running on with a dead session.
        co_await session->StartTask(session->QuitRoutine());
    }
    // No map to go back to: leaving the level leaves the game.
    host::Application::Quit();
}
