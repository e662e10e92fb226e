#include "chips/particle_effect.h"

#include "chips/board_root.h"

void ParticleEffect::Start() {
    ps = GetComponent<host::ParticleSystem>();
    if (host::ParticleSystem* p = ps.Get()) {
        p->renderer()->sortingLayerName = sortingLayer;
        p->renderer()->sortingOrder = sortingOrder;
    }
    if (killAfterLifetime) StartTask(Kill());
    if (!gameObject()->parent()) AttachToBoard(gameObject());
}

host::Task ParticleEffect::Kill() {
    const host::ParticleSystem* p = ps.Get();
    const float lifetime = p ? p->duration + p->startLifetime : 0;
    co_await host::WaitForSeconds{lifetime};
    host::GameObject::Destroy(gameObject());
}
