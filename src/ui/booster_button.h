#pragma once

#include <string>
#include <vector>

#include "core/limitation.h"
#include "host/object.h"

namespace host {
class ButtonWidget;
}

enum class BoosterButtonType { Page = 0, Message = 1 };

// A booster's button on the board page. What pressing it does (showing the booster) is the
// page data's; the behaviour's own click does nothing. `limitationMask` lists the limits of the
// levels it is shown on (the booster list reads it).
class BoosterButton : public host::Cloneable<BoosterButton> {
public:
    std::string boosterItemId;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;
    std::vector<Limitation> limitationMask;
    // The button on the same object, found on creation.
    host::Ref<host::ButtonWidget> button;

    void OnClick() {}

protected:
    void OnCreate() override;
};
