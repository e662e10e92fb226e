#pragma once

#include <string>

#include "host/object.h"

enum class ComparisonOperator { Less = 0, Greater = 1, Equal = 2, EqualLess = 3, EqualGreater = 4 };

// Shows its children while an item's count compares with `value` as `mustBe` says. With nothing
// counted it keeps what the page shows.
class ItemMask : public host::Cloneable<ItemMask> {
public:
    std::string itemID;
    ComparisonOperator mustBe = ComparisonOperator::Less;
    int value = 1;

    void Refresh() {}
    // Shows (true) or hides every direct child.
    void SetVisible(bool v);
};
