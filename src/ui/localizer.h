#pragma once

#include <string>

#include "host/object.h"

namespace host {
class TextWidget;
}

// The two wordings of one text: writes the one of the player's language into the text widget
// on its object on its first frame and on every frame after, so a switch shows at once.
class Localizer : public host::Cloneable<Localizer> {
public:
    std::string RusText;
    std::string EngText;
    host::Ref<host::TextWidget> text;

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Write();
};
