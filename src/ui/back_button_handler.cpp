#include "ui/back_button_handler.h"

#include "host/application.h"
#include "host/input.h"
#include "ui/button_operations.h"
#include "ui/ui_server.h"

void BackButtonHandler::OnFrame() {
    if (host::Input::Quiet()) {
        // No key went down, nor will one before more input comes.
        SleepFrames();
        host::Input::WakeOnInput(this);
        return;
    }
    if (!host::Input::NavDown(host::Nav::Cancel)) return;
    // Only the frontmost handler acts on a press.
    const auto handlers = host::Scene::FindAll<BackButtonHandler>();
    if (handlers.empty() || handlers.back() != this) return;
    host::Input::ConsumeNav(host::Nav::Cancel);
    if (QuitGame) {
        host::Application::Quit();
    } else if (ShowPreviesPage) {
        if (UIServer::main) UIServer::main->ShowPreviousPage();
    } else if (!Operation.empty()) {
        ButtonOperations::Call(Operation, Argument, sceneObject());
    } else if (!Page.empty()) {
        if (UIServer::main) UIServer::main->ShowPage(Page);
    }
}
