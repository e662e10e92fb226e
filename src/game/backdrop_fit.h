#pragma once

#include <cstdint>
#include <string>

#include "host/object.h"
#include "host/vector.h"

// Keeps the backdrop's art covering a camera view of orthographic size 5 at the screen's
// current shape (cropping the art's sides or its top and bottom), so that with the
// background scaler on top it covers every view.
class BackdropFit : public host::Cloneable<BackdropFit> {
protected:
    void OnAfterFrame() override;

private:
    // The size last worked out and what from: the art's name, the registry, the screen.
    bool kept_ = false;
    std::string keptArt_;
    std::uint64_t keptRegistry_ = 0;
    int keptWidth_ = 0, keptHeight_ = 0;
    bool keptWrites_ = false;  // false: the art has no size, nothing is written
    host::Vector2 keptSize_{};
};
