#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/object.h"

class CPanel;

// One named page of the interface: the panels shown together. A "?" before a panel name
// leaves that panel as it is.
struct Page {
    std::string name;
    std::vector<std::string> panels;
};

// The page manager: game code asks it for a page by name, and it shows that page's panels and
// hides all others. It also owns the meta-game actions buttons call: the rate prompt and the
// store link, sharing, opening a web address, quitting, and the rewarded video's extra moves.
class UIServer : public host::Cloneable<UIServer> {
public:
    static inline UIServer* main = nullptr;

    std::string defaultPage;
    std::vector<Page> pages;
    // Every panel on the manager's object or under it, by its object's name, in tree order.
    std::map<std::string, host::Ref<CPanel>> dPanels;
    std::map<std::string, std::map<std::string, bool>> dPages;
    std::string currentPage;
    std::string previousPage;
    host::Ref<host::SceneObject> RatePanel;
    // The short notice that tells the player what happened (a link copied); may be absent.
    host::Ref<host::SceneObject> NoticePanel;

    // The store's web host and path of the app's page there (build settings).
    static constexpr const char* storeWebHost = "play.google.com";

    // Settings-store key "liked": the player has liked the game.
    static bool Liked();
    static void SetLiked(bool liked);
    // Settings-store key "gameStartCount".
    static int GameStartCount();
    static void SetGameStartCount(int count);

    // Makes `p` the current page; ignored while a panel clip runs or when `p` is current.
    void ShowPage(std::string_view p);
    void ShowPreviousPage();
    // Hides every panel; the current and previous page names stay.
    void HideAll();
    // Stops the game clock (time scale 0) or lets it run (1).
    void SetPause(bool p);
    void ExitGame();
    void GoToURL(std::string_view url);
    // Liked = true, then the app's store page.
    void Like();
    // Shares the app's web store address under the product name.
    void ShareGame();
    void ShareText(std::string_view subject, std::string_view body);
    // Shows a rewarded video when one is ready; nothing otherwise.
    void ShowRewardedAd();
    // A rewarded video was watched to the end: five extra moves.
    void AdManager_AdRewarded();
    // Shows the notice with the text of `key` for a few seconds of real time.
    void ShowNotice(std::string_view key);

    // Whether the page table has a page named `p`.
    bool HasPage(std::string_view p) const;
    // The order in which the panels were added (the order of dPanels' map is by name).
    const std::vector<std::string>& panelOrder() const { return panelOrder_; }

    void ArraysConvertation();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::vector<std::string> panelOrder_;
    float noticeUntil_ = -1;
};
