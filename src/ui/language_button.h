#pragma once

#include "host/object.h"

namespace host {
class SliderWidget;
}

// The language switch: a two-position slider, 0 Russian, 1 English.
class LanguageButton : public host::Cloneable<LanguageButton> {
public:
    host::Ref<host::SliderWidget> Slider;

    // Eng = (slider at 1), when there is a slider.
    void UpdateLanguage();

protected:
    void OnFirstFrame() override;
};
