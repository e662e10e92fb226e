/*
 * Counts the enabled instances and, on each change, has UIServer pause exactly when none is left.
 */
#include "ui/game_pause_object.h"

#include "ui/ui_server.h"

namespace {

void Apply() {
    if (UIServer::main) UIServer::main->SetPause(GamePauseObject::activeObjectsCount == 0);
}

}  // namespace

void GamePauseObject::OnEnabled() {
    ++activeObjectsCount;
    Apply();
}

void GamePauseObject::OnDisabled() {
    --activeObjectsCount;
    Apply();
}
