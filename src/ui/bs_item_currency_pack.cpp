/*
 * Copies the price into its label at each enabling, if there is a label.
 */
#include "ui/bs_item_currency_pack.h"

#include "host/ui/text_widget.h"

void BSItemCurrencyPack::OnEnabled() {
    if (host::TextWidget* tag = priceTag.Get()) tag->text = price;
}
