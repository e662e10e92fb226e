#pragma once

#include <string>

#include "host/object.h"

namespace host {
class TextWidget;
}

// The level's number with a word before it ("Level 7", "Уровень 7"), written when enabled.
class LevelCounter : public host::Cloneable<LevelCounter> {
public:
    host::Ref<host::TextWidget> label;
    std::string RusText;
    std::string EngText;

    // The label's text for the current level: empty with none, the number alone when either
    // word is empty.
    std::string Text() const;

protected:
    void OnEnabled() override;
    // The language may change while the label shows.
    void OnFrame() override;

private:
    // What Text() was last made from (whether there is a level, its number, the language, the
    // words) and what it made.
    bool made_ = false;
    bool madeWithLevel_ = false;
    int madeLevel_ = 0;
    bool madeEng_ = false;
    std::string madeRusWords_, madeEngWords_;
    std::string madeText_;
};
