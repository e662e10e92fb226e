#pragma once

#include <string>

#include "host/object.h"
#include "host/particle_system.h"
#include "host/task.h"

// A burst of particles left on the board (a stone's crumble, say): it puts its particles into
// their drawing layer, hangs itself under the board, and removes itself once its particles have
// died out.
class ParticleEffect : public host::Cloneable<ParticleEffect> {
public:
    // The particle system of the same object.
    host::Ref<host::ParticleSystem> ps;
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    // Remove the object once the particles have died out.
    bool killAfterLifetime = true;

protected:
    void OnFirstFrame() override;

private:
    // Waits out one emission cycle and the particles' lifetime, then removes the object.
    host::Task Kill();
};
