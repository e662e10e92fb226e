/*
 * Finds the counter's label once at creation and sweeps the scene's counters, then masks, whose
 * Refresh changes nothing.
 */
#include "ui/item_counter.h"

#include <vector>

#include "host/ui/text_widget.h"
#include "ui/item_mask.h"

void ItemCounter::OnCreate() { label = GetBehaviour<host::TextWidget>(); }

void ItemCounter::RefreshAll() {
    for (ItemCounter* c : host::Scene::FindAll<ItemCounter>()) c->Refresh();
    for (ItemMask* m : host::Scene::FindAll<ItemMask>()) m->Refresh();
}
