#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/object.h"

// One named page of the interface: the panels shown together. A "?" before a panel name
// leaves that panel as it is.
struct Page {
    std::string name;
    std::vector<std::string> panels;
};

// The page manager: which page is current, and the page operations that game code and
// buttons call. This stand-in keeps the page bookkeeping and the rewarded continue; panels,
// their clips and the other meta-game actions arrive with the menus.
class UIServer : public host::Cloneable<UIServer> {
public:
    static inline UIServer* main = nullptr;

    std::string defaultPage;
    std::vector<Page> pages;
    std::map<std::string, std::map<std::string, bool>> dPages;
    std::string currentPage;
    std::string previousPage;

    // Makes `p` the current page; a request for the page already shown is ignored.
    void ShowPage(std::string_view p);
    // ShowPage(previousPage).
    void ShowPreviousPage();
    // Hides every panel; the current and previous page names stay.
    void HideAll();
    // Stops the game clock (time scale 0) or lets it run (1).
    void SetPause(bool p);
    // Shows a rewarded video when one is ready; nothing otherwise.
    void ShowRewardedAd();
    // A rewarded video was watched to the end: five extra moves.
    void AdManager_AdRewarded();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void ArraysConvertation();
};
