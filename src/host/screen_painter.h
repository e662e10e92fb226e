#pragma once

#include "host/object.h"

namespace host {

class Renderer;

// A behaviour that paints on the screen after the world (the interface): every active one
// paints in paintOrder, then creation order, in screen pixels.
class ScreenPainter : public Behaviour {
public:
    int paintOrder = 0;
    virtual void Paint(Renderer& renderer) = 0;

protected:
    ScreenPainter() = default;
    ScreenPainter(const ScreenPainter&) = default;
};

}  // namespace host
