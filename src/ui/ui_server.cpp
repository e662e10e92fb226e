#include "ui/ui_server.h"

#include "host/time.h"

void UIServer::Awake() { main = this; }

void UIServer::OnDestroy() {
    if (main == this) main = nullptr;
}

void UIServer::Start() {
    ArraysConvertation();
    ShowPage(defaultPage);
}

void UIServer::ArraysConvertation() {
    for (const Page& page : pages) {
        auto& set = dPages[page.name];
        for (const std::string& panel : page.panels) set[panel] = true;
    }
}

void UIServer::ShowPage(std::string_view p) {
    if (p == currentPage) return;
    previousPage = currentPage;
    currentPage = std::string(p);
}

void UIServer::ShowPreviousPage() { ShowPage(std::string(previousPage)); }

void UIServer::HideAll() {}

void UIServer::SetPause(bool p) { host::Time::SetTimeScale(p ? 0.0f : 1.0f); }
