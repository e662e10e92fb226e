#pragma once

#include <string>

#include <cstdint>

#include "host/object.h"
#include "host/watched.h"

namespace host {
class TextWidget;
}

// The level's number with a word before it ("Level 7", "Уровень 7"), written when enabled.
class LevelCounter : public host::Cloneable<LevelCounter> {
public:
    host::Ref<host::TextWidget> label;
    host::Watched<std::string> RusText;
    host::Watched<std::string> EngText;

    // The label's text for the current level: empty with none, the number alone when either
    // word is empty.
    std::string Text() const;

protected:
    void OnEnabled() override;
    // The language may change while the label shows. Asleep while nothing it is made from
    // changes (`label` is set before it shows).
    void OnFrame() override;

private:
    // What Text() was last made from (whether there is a level, its number, the language, the
    // words) and what it made.
    bool made_ = false;
    bool madeWithLevel_ = false;
    int madeLevel_ = 0;
    bool madeEng_ = false;
    std::uint64_t madeRusWords_ = 0, madeEngWords_ = 0;  // the words' revisions
    std::string madeText_;
    // The widget last found showing the text, and its text's revision then.
    const host::TextWidget* shownOn_ = nullptr;
    std::uint64_t shownRevision_ = 0;
};
