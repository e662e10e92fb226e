#include "session/session_assistant.h"

// Target and limit watchers that wait for the rest of the session without deciding anything.

host::Task SessionAssistant::ScoreSession() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::JellySession() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::BlockSession() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::ColorSession() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::SugarDropSession() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::MovesLimitation() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::TimeLimitation() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::IllnessRoutine() {
    while (true) co_await host::NextFrame{};
}
host::Task SessionAssistant::BurnLastMovesToPowerups() { co_return; }
void SessionAssistant::ShowWinPopup() {}
void SessionAssistant::ShowLosePopup() {}
