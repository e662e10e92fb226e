#pragma once

#include "host/object.h"

// Keeps the backdrop's art covering a camera view of orthographic size 5 at the screen's
// current shape (cropping the art's sides or its top and bottom), so that with the
// background scaler on top it covers every view.
class BackdropFit : public host::Cloneable<BackdropFit> {
protected:
    void OnAfterFrame() override;
};
