#pragma once

#include "host/object.h"
#include "host/task.h"

// A short-lived mark or effect that removes its own object once `lifetime` seconds of game
// time have passed since its first frame (crumbs of a crushed block, a jelly splash).
class SelfDestroyAfter : public host::Cloneable<SelfDestroyAfter> {
public:
    float lifetime = 0.5f;

protected:
    void Start() override;

private:
    host::Task Kill();
};
