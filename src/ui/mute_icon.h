#pragma once

#include <string>

#include "host/object.h"

namespace host {
class ImageWidget;
}

// A switch's icon: its picture shows `on` while the setting it follows ("music", "sound", or
// "language" for English) is on, `off` otherwise, every frame.
class MuteIcon : public host::Cloneable<MuteIcon> {
public:
    host::Ref<host::ImageWidget> image;
    std::string on;
    std::string off;
    std::string setting;

protected:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;
};
