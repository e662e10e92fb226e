#pragma once

#include <string>

#include "host/object.h"

class DiverAdodePurchaser;
class ItemCounter;
class ItemMask;
namespace host {
class TextWidget;
}

// A pack of the store: a title, a description and a price label over a purchase button. Only
// the price is shown by the code; the rest is what the store page carries.
class BSItemPack : public host::Cloneable<BSItemPack> {
public:
    std::string packID;
    host::Ref<host::TextWidget> title;
    host::Ref<host::TextWidget> description;
    host::Ref<host::TextWidget> priceTag1;
    host::Ref<host::TextWidget> priceTag2;
    host::Ref<DiverAdodePurchaser> buyButton;
    host::Ref<ItemMask> buyButtonMask;
    host::Ref<ItemMask> counterMask;
    host::Ref<host::SceneObject> priseDollars;
    host::Ref<host::SceneObject> priseSeeds;
    bool IAP = false;
    host::Ref<ItemCounter> counter;
    // The price label's text.
    std::string price = "-$";

protected:
    void OnEnabled() override;
};
