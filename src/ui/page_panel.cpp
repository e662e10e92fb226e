/*
 * Polls the current page every frame and brings the direct children's active flags into line with
 * it.
 */
#include "ui/page_panel.h"

#include <algorithm>

#include "ui/ui_server.h"

bool PagePanel::PageShown() const {
    return UIServer::main && std::ranges::find(pages, UIServer::main->currentPage) != pages.end();
}

void PagePanel::Refresh() {
    const bool shown = PageShown();
    // The flag is compared first, so children already in the right state get no SetActive call
    // each frame.
    for (host::SceneObject* child : sceneObject()->children())
        if (child->activeFlag() != shown) child->SetActive(shown);
}
