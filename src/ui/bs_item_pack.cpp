/*
 * Writes the price into priceTag1 at each enabling; priceTag2 is left as it is.
 */
#include "ui/bs_item_pack.h"

#include "host/ui/text_widget.h"

void BSItemPack::OnEnabled() {
    if (host::TextWidget* tag = priceTag1.Get()) tag->text = price;
}
