/*
 * Takes a click on the map through to play: the board is built, the session started, then the
 * camera and the page move to the field.
 */
#include "ui/star_level_button.h"

#include "board/field_assistant.h"
#include "core/level_profile.h"
#include "session/session_assistant.h"
#include "ui/c_panel.h"
#include "ui/field_camera.h"
#include "ui/ui_server.h"
#include "input/board_cursor.h"

void StarLevelButton::OnClick() {
    // Clicks during a panel animation are dropped, not queued; calling StartLevel directly
    // bypasses this check.
    if (CPanel::uiAnimation > 0) return;
    StartLevel();
}

void StarLevelButton::StartLevel() {
    const auto profile = LevelProfile::main;
    if (!profile || !FieldAssistant::main || !SessionAssistant::main) return;
    // For Color no board is built and no session started here, but the camera and page still
    // change.
    if (profile->target != FieldTarget::Color) {
        FieldAssistant::main->CreateField();
        BoardCursor::BoardChanged();
        SessionAssistant::main->StartSession(profile->target, profile->limitation);
    }
    if (FieldCamera::main) {
        // The camera's glide away from the last board may still run; the zoom in replaces it.
        FieldCamera::main->StopAllTasks();
        FieldCamera::main->ShowField();
    }
    if (UIServer::main) UIServer::main->ShowPage("Field");
}
