/*
 * Answers each question by asking the page manager's canvas afresh, so nothing here goes stale
 * between calls; without a page manager or canvas the answers are empty.
 */
#include "ui/page_reader.h"

#include "host/ui/widget_canvas.h"
#include "ui/ui_server.h"

namespace {

host::WidgetCanvas* Canvas() {
    return UIServer::main ? UIServer::main->GetBehaviour<host::WidgetCanvas>() : nullptr;
}

}  // namespace

std::vector<std::string> PageReader::ButtonNames() {
    std::vector<std::string> out;
    if (host::WidgetCanvas* canvas = Canvas())
        for (const auto& t : canvas->ClickTargets()) out.push_back(t.name);
    return out;
}

std::vector<std::string> PageReader::Texts() {
    host::WidgetCanvas* canvas = Canvas();
    return canvas ? canvas->VisibleTexts() : std::vector<std::string>{};
}

// When several targets share the name, the first in the canvas's order is used. A target at x 100
// with width 40 gives x 120.
std::optional<host::Vector2> PageReader::ButtonPoint(std::string_view name) {
    host::WidgetCanvas* canvas = Canvas();
    if (!canvas) return std::nullopt;
    for (const auto& t : canvas->ClickTargets())
        if (t.name == name) return host::Vector2{t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2};
    return std::nullopt;
}
