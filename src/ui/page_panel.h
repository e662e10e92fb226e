#pragma once

#include <string>
#include <vector>

#include "host/object.h"

// Shows its object's direct children while the page manager's current page is one of `pages`
// and hides them otherwise, so the widgets under them start fresh each time the page comes.
class PagePanel : public host::Cloneable<PagePanel> {
public:
    std::vector<std::string> pages;

    // Whether the current page is one of `pages`.
    bool PageShown() const;

protected:
    void OnEnabled() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    void Refresh();
};
