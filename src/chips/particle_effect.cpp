/*
 * Sets up a particle burst on its first frame and times its removal.
 */
#include "chips/particle_effect.h"

#include "chips/board_root.h"

void ParticleEffect::OnFirstFrame() {
    ps = GetBehaviour<host::ParticleSystem>();
    if (host::ParticleSystem* p = ps.Get()) {
        p->renderer()->sortingLayerName = sortingLayer;
        p->renderer()->sortingOrder = sortingOrder;
    }
    if (killAfterLifetime) StartTask(Kill());
    // An effect that already has a parent stays under it.
    if (!sceneObject()->parent()) AttachToBoard(sceneObject());
}

host::Task ParticleEffect::Kill() {
    const host::ParticleSystem* p = ps.Get();
    // A particle emitted at the very end of the cycle still lives out its lifetime: 2 s plus 1 s
    // waits 3 s.
    const float lifetime = p ? p->duration + p->startLifetime : 0;
    co_await host::WaitSeconds{lifetime};
    host::SceneObject::Destroy(sceneObject());
}
