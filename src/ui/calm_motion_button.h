#pragma once

#include "host/object.h"

namespace host {
class SliderWidget;
}

// The calmer-motion switch: a two-position slider, 0 off, 1 on, kept in the settings.
class CalmMotionButton : public host::Cloneable<CalmMotionButton> {
public:
    host::Ref<host::SliderWidget> Slider;

    // CalmMotion = (slider at 1).
    void UpdateCalmMotion();

protected:
    void OnFirstFrame() override;
};
