#include "session/session_assistant.h"

// Waits for the rest of the session; the board is never rearranged from here.
host::Task SessionAssistant::ShuffleRoutine() {
    while (true) co_await host::NextFrame{};
}
