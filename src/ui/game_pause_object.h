#pragma once

#include "host/object.h"

// Keeps the game clock running while it is enabled: the clock runs while at least one of
// these is enabled and stops (time scale 0) while none is. Which pages carry one is page data.
class GamePauseObject : public host::Cloneable<GamePauseObject> {
public:
    static inline int activeObjectsCount = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
