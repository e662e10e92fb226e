#pragma once

#include "host/object.h"

namespace host {
class SliderWidget;
}

// The music switch: a two-position slider, 0 off, 1 on; the music follows it.
class MusicButton : public host::Cloneable<MusicButton> {
public:
    host::Ref<host::SliderWidget> Slider;
    host::Ref<host::SceneObject> Disable;  // not used by the music switch

    // MusicOn = (slider at 1) when there is a slider; then the music is switched to match.
    void UpdateMusicState();
    // Toggles the setting, then UpdateMusicState (so a slider's position wins).
    void ChangeMusic();

protected:
    void OnFirstFrame() override;
};
