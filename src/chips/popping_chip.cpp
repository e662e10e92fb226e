#include "chips/popping_chip.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_assistant.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "host/random.h"
#include "host/clock.h"

using host::Vector3;

namespace {

// Beyond this distance from the board's centre a flying chip is out of every view.
constexpr float flightBound = 30.0f;

}  // namespace

host::Task PoppingChip::Pop(float pause, float spinRange, bool refreshChildren, bool destroyAtEnd) {
    SetMatching(true);
    AudioAssistant::Shot("ChipCrush");
    co_await host::WaitSeconds{pause};

    SetMatching(false);
    Chip* c = chip.Get();
    if (c) c->ParentRemove();  // the cell is free for gravity from now on

    velocity = 0;
    const float sideways = host::Random::Range(-3.0f, 3.0f);
    const float up = host::Random::Range(1.0f, 5.0f);
    impuls = Vector3{sideways, up, 0};
    if (c) {
        impuls += c->impulse;  // a chip caught by an explosion flies off with its knock-back
        c->impulse = Vector3::Zero();
    }

    host::SceneObject* go = sceneObject();
    ChipAnimation::BringToForeground(go, refreshChildren);
    rotationSpeed = host::Random::Range(-spinRange, spinRange);
    growSpeed = host::Random::Range(0.2f, 0.8f);

    // The flight ends below the board, or far off to a side or above it: a chip knocked upwards
    // harder than it can fall would otherwise climb for ever.
    auto inFlight = [go] {
        const Vector3 p = go->position();
        return p.y > -10 && p.y < flightBound && std::fabs(p.x) < flightBound;
    };
    while (inFlight()) {
        const float dt = host::Clock::frameTime();
        velocity = std::min(velocity + 20 * dt, 40.0f);
        const Vector3 scale = go->localScale();
        const float s = scale.x;  // a chip that has grown moves faster
        Vector3 p = go->position();
        p += impuls * dt * s;
        p -= Vector3::Up() * dt * velocity * s;
        Vector3 e = go->localAngles();
        e.z += rotationSpeed * dt;
        go->SetPose(p, e, scale + Vector3::One() * growSpeed * dt);
        co_await host::NextFrame{};
    }
    if (destroyAtEnd) host::SceneObject::Destroy(go);
}
