/*
 * Switches the interface between named pages and carries out the actions that lie outside a level.
 * On the first frame the panels found in the tree and the page table are turned into lookup maps,
 * and the default page is shown from them. After that a page change is one pass over panelOrder_,
 * which sets each panel on or off by whether the page lists it. The frame callback serves only the
 * timed notice, so it sleeps until ShowNotice sets a deadline and wakes it.
 */
#include "ui/ui_server.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "host/application.h"
#include "host/clock.h"
#include "host/settings_store.h"
#include "session/session_assistant.h"
#include "ui/c_panel.h"
#include "ui/localizer.h"
#include "ui/ui_strings.h"

namespace {

// Goes depth first: an object's own panels come before those of its children. This order decides
// which panel wins a shared name and the order in which ShowPage switches them.
void CollectPanels(host::SceneObject* go, std::vector<CPanel*>& out) {
    for (auto* p : go->GetBehaviours<CPanel>()) out.push_back(p);
    for (host::SceneObject* c : go->children()) CollectPanels(c, out);
}

}  // namespace

bool UIServer::Liked() { return host::SettingsStore::GetInt("liked", 0) == 1; }

void UIServer::SetLiked(bool liked) { host::SettingsStore::SetInt("liked", liked ? 1 : 0); }

int UIServer::GameStartCount() { return host::SettingsStore::GetInt("gameStartCount", 0); }

void UIServer::SetGameStartCount(int count) { host::SettingsStore::SetInt("gameStartCount", count); }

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
    // Must come before ShowPage, which finds its panels through the tables filled here.
    ArraysConvertation();
    ShowPage(defaultPage);
    if (host::SceneObject* rate = RatePanel.Get()) {
        if (Liked()) {
            rate->SetActive(false);
        } else {
            const int n = GameStartCount();
            SetGameStartCount(n + 1);
            // `n` is the count before this start, so the starts that read 0 to 4 hide the prompt
            // and the sixth, reading 5, shows it. The count stops rising once the game is liked.
            rate->SetActive(n > 4);
        }
    }
}

void UIServer::OnFrame() {
    // A negative deadline means that no notice is up. Real time is used, so a notice also runs out
    // while SetPause holds the game clock at zero.
    if (noticeUntil_ >= 0 && host::Clock::realTime() >= noticeUntil_) {
        noticeUntil_ = -1;
        if (NoticePanel) NoticePanel->SetActive(false);
    }
    // Without a notice up there is nothing to take down: ShowNotice wakes it.
    if (noticeUntil_ < 0) SleepFrames();
}

void UIServer::ArraysConvertation() {
    std::vector<CPanel*> found;
    CollectPanels(sceneObject(), found);
    for (CPanel* p : found) {
        const std::string& name = p->sceneObject()->name();
        // A name already in the map is refused, so the first panel in tree order keeps it and a
        // later one of the same name is not switched by pages.
        if (dPanels.emplace(name, p).second) panelOrder_.push_back(name);
    }
    for (const Page& page : pages) {
        auto& set = dPages[page.name];
        // The "?" stays part of the key; ShowPage looks for it there.
        for (const std::string& panel : page.panels) set[panel] = true;
    }
}

bool UIServer::HasPage(std::string_view p) const {
    return std::ranges::any_of(pages, [&](const Page& page) { return page.name == p; });
}

void UIServer::ShowPage(std::string_view p) {
    // A refused call returns before the names change, so currentPage and previousPage still
    // describe what is shown.
    if (CPanel::uiAnimation > 0 || p == currentPage) return;
    previousPage = currentPage;
    currentPage = std::string(p);
    const auto it = dPages.find(currentPage);
    static const std::map<std::string, bool> none;
    // A name without a page gives the empty set: every listed panel is hidden, and the name still
    // becomes the current page.
    const auto& set = it != dPages.end() ? it->second : none;
    for (const std::string& k : panelOrder_) {
        // With "?Menu" in the page, the panel "Menu" is skipped here and stays shown or hidden as
        // it was.
        if (set.contains("?" + k)) continue;
        if (CPanel* panel = dPanels[k].Get()) panel->SetActive(set.contains(k));
    }
}

// The copy is needed because ShowPage overwrites previousPage before it reads its argument, and a
// view of that string would then see the new value. Repeated calls swap two pages: from B with A
// before it, the first shows A and the next shows B.
void UIServer::ShowPreviousPage() { ShowPage(std::string(previousPage)); }

void UIServer::HideAll() {
    for (const std::string& k : panelOrder_)
        if (CPanel* panel = dPanels[k].Get()) panel->SetActive(false);
}

void UIServer::SetPause(bool p) { host::Clock::SetTimeScale(p ? 0.0f : 1.0f); }

void UIServer::ExitGame() { host::Application::Quit(); }

void UIServer::GoToURL(std::string_view url) { host::Application::OpenURL(url); }

void UIServer::Like() {
    SetLiked(true);
    host::SettingsStore::Save();
    if (RatePanel) RatePanel->SetActive(false);
    // The store application's address; a desktop without one opens the store's web page.
    if (!host::Application::OpenURL("market://details?id=" + host::Application::PackageId()))
        host::Application::OpenURL(std::string("https://") + storeWebHost +
                                   "/store/apps/details?id=" + host::Application::PackageId());
}

void UIServer::ShareGame() {
    ShareText(host::Application::ProductName(),
              std::string("https://") + storeWebHost + "/store/apps/details?id=" + host::Application::PackageId());
}

void UIServer::ShareText(std::string_view subject, std::string_view body) {
    const bool copied = host::Application::Share(subject, body);
    ShowNotice(copied ? "notice.shared" : "notice.shareFailed");
}

void UIServer::ShowNotice(std::string_view key) {
    host::SceneObject* notice = NoticePanel.Get();
    if (!notice) return;
    // The notice's text follows the language like every other.
    if (auto* text = notice->FindBehaviourBelow<Localizer>()) {
        text->RusText = UiStrings::Get(key, false);
        text->EngText = UiStrings::Get(key, true);
    }
    notice->SetActive(true);
    // A notice shown while another is up replaces its text and starts the 2.5 seconds again.
    noticeUntil_ = host::Clock::realTime() + 2.5f;
    // OnFrame sleeps while no deadline is set, so without this call the notice would never be
    // taken down.
    WakeFrames();
}

void UIServer::ShowRewardedAd() {
    AdManager* ads = AdManager::i();
    if (ads && ads->IsRewardedReady()) ads->ShowRewarded();
}

void UIServer::AdManager_AdRewarded() {
    // Without a session the reward has nothing to act on and is dropped.
    if (SessionAssistant::main) SessionAssistant::main->AddExtraMoves();
}
