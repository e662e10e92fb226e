#pragma once

#include <string>

#include "host/object.h"

class DiverAdodePurchaser;
namespace host {
class TextWidget;
}

// A pack of the store's currency: the same without the counters.
class BSItemCurrencyPack : public host::Cloneable<BSItemCurrencyPack> {
public:
    std::string packID;
    host::Ref<host::TextWidget> title;
    host::Ref<host::TextWidget> description;
    host::Ref<host::TextWidget> priceTag;
    host::Ref<DiverAdodePurchaser> buyButton;
    std::string price = "-$";

protected:
    void OnEnabled() override;
};
