#pragma once

#include <string>

#include "host/object.h"

namespace host {
class TextWidget;
}

// A count of one item on the store and board pages. The store sells nothing, so there is no
// count to show: the label keeps what the page shows.
class ItemCounter : public host::Cloneable<ItemCounter> {
public:
    // The text on the same object, found on creation.
    host::Ref<host::TextWidget> label;
    std::string itemID;

    void Refresh() {}
    // Refreshes every item counter and item mask in the scene.
    static void RefreshAll();

protected:
    void OnCreate() override;
};
