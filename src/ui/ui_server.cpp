#include "ui/ui_server.h"

#include "ads/ad_manager.h"
#include "host/clock.h"
#include "session/session_assistant.h"

void UIServer::OnCreate() { main = this; }

void UIServer::OnDestroyed() {
    if (main == this) main = nullptr;
}

void UIServer::OnFirstFrame() {
    // A watched video becomes extra moves; a reward that comes after this manager is gone is lost.
    host::Ref<UIServer> self = this;
    AdManager::AdRewarded.Subscribe([self] {
        if (UIServer* ui = self.Get()) ui->AdManager_AdRewarded();
    });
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

void UIServer::SetPause(bool p) { host::Clock::SetTimeScale(p ? 0.0f : 1.0f); }

void UIServer::ShowRewardedAd() {
    AdManager* ads = AdManager::i();
    if (ads && ads->IsRewardedReady()) ads->ShowRewarded();
}

void UIServer::AdManager_AdRewarded() {
    if (SessionAssistant::main) SessionAssistant::main->AddExtraMoves();
}
