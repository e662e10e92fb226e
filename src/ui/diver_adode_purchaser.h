#pragma once

#include <string>

#include "host/object.h"

namespace host {
class ButtonWidget;
}

// A store pack's purchase button. The store sells nothing: a click plays a rewarded video, whose
// reward is the five extra moves of the rewarded continue while a level is played.
class DiverAdodePurchaser : public host::Cloneable<DiverAdodePurchaser> {
public:
    std::string id;  // carried, not used
    // The button on the same object, found on creation.
    host::Ref<host::ButtonWidget> button;

    // Plays a rewarded video when one is ready.
    void OnClick();

protected:
    void OnCreate() override;
};
