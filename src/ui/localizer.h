#pragma once

#include <cstdint>
#include <string>

#include "host/object.h"
#include "host/watched.h"

namespace host {
class TextWidget;
}

// The two wordings of one text: writes the one of the player's language into the text widget
// on its object on its first frame and on every frame after, so a switch shows at once. While
// the text reads so it sleeps, until the text, a wording, the settings or the system's
// language change.
class Localizer : public host::Cloneable<Localizer> {
public:
    host::Watched<std::string> RusText;
    host::Watched<std::string> EngText;
    // The widget written into: the one on its object from its first frame.
    host::TextWidget* text() const;
    void SetText(host::TextWidget* widget);

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Writes the wording; `mayRest`: and sleeps when it reads so.
    void Write(bool mayRest = false);
    host::Ref<host::TextWidget> text_;
    // The widget the wording was last found in, and the revisions of its text and of the
    // wording then.
    const host::TextWidget* shownOn_ = nullptr;
    std::uint64_t shownRevision_ = 0, wordingRevision_ = 0;
};
