#pragma once

#include <string>

#include <cstdint>

#include "host/object.h"
#include "host/watched.h"

namespace host {
class TextWidget;
}

// The two wordings of one text: writes the one of the player's language into the text widget
// on its object on its first frame and on every frame after, so a switch shows at once.
class Localizer : public host::Cloneable<Localizer> {
public:
    host::Watched<std::string> RusText;
    host::Watched<std::string> EngText;
    host::Ref<host::TextWidget> text;

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Write();
    // The widget the wording was last found in, and the revisions of its text and of the
    // wording then.
    const host::TextWidget* shownOn_ = nullptr;
    std::uint64_t shownRevision_ = 0, wordingRevision_ = 0;
};
