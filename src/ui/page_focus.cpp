/*
 * Chooses the name of the button where keyboard focus starts, from the current page and what can
 * be clicked on it.
 */
#include "ui/page_focus.h"

#include "host/ui/widget_canvas.h"
#include "ui/level_button.h"
#include "ui/ui_server.h"

std::string PreferredFocus() {
    if (!UIServer::main) return "";
    if (UIServer::main->currentPage == "LevelList") {
        int furthest = 0;
        // The map's order does not matter: with 1 to 4 open and 5 locked the result is "4".
        for (const auto& [number, button] : LevelButton::all)
            if (button && !button->IsLocked() && number > furthest) furthest = number;
        return furthest > 0 ? std::to_string(furthest) : "";
    }
    // A page's main action, by the names the pages give it.
    host::WidgetCanvas* canvas = UIServer::main->GetBehaviour<host::WidgetCanvas>();
    if (!canvas) return "";
    const auto targets = canvas->ClickTargets();
    // Names form the outer loop, so this list's order decides, not the screen's: with both Close
    // and Play present, Play wins.
    for (const char* name : {"Play", "Resume", "Next", "Again", "Watch", "Continue", "Pause", "Close", "Ok"})
        for (const auto& t : targets)
            if (t.name == name) return name;
    return "";
}
