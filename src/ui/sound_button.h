#pragma once

#include "host/object.h"

namespace host {
class SliderWidget;
}

// The sound switch: a two-position slider, 0 off, 1 on; `Disable` (the crossed-out icon) shows
// while sound is off.
class SoundButton : public host::Cloneable<SoundButton> {
public:
    host::Ref<host::SliderWidget> Slider;
    host::Ref<host::SceneObject> Disable;

    void ChangeSound();
    // SoundOn = (slider at 1), when there is a slider.
    void UpdateSound();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};
