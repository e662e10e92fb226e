#include "host/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/draw_list.h"
#include "host/clock.h"

namespace host {

namespace {

constexpr std::uint32_t kFirstSeed = 0x9e3779b9u;
std::uint32_t seedCounter = kFirstSeed;

std::uint32_t NextSeed() {
    seedCounter += 0x6d2b79f5u;
    return seedCounter;
}

}  // namespace

void ParticleSystem::RestartSeeds() { seedCounter = kFirstSeed; }

void ParticleSystem::OnCreate() {
    // A copy draws its own stream, not the one of the system it was copied from.
    seeded_ = false;
    particles_.clear();
    if (playOnAwake) Play();
}

float ParticleSystem::Next01() {
    // Seeded on first use, so a seed set after the component was added still counts.
    if (!seeded_) {
        rng_ = randomSeed != 0 ? randomSeed : NextSeed();
        seeded_ = true;
    }
    // splitmix64: small, fast and the same everywhere.
    rng_ += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = rng_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::Pick(const ParticleRange& r) { return r.min + (r.max - r.min) * Next01(); }

void ParticleSystem::Play() {
    if (playing_ && isEmitting()) return;
    playing_ = true;
    cycleTime_ = 0;
    delayLeft_ = startDelay;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    const Vector3 origin = sceneObject() ? sceneObject()->position() : Vector3{};
    const float scale = sceneObject() ? std::fabs(sceneObject()->worldScale().x) : 1.0f;
    const float deg = std::numbers::pi_v<float> / 180.0f;
    const float a = (direction + (Next01() - 0.5f) * arc) * deg;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const float r = radius * std::sqrt(Next01()) * scale;
    p.position = Vector2{origin.x, origin.y} + dir * r;
    p.velocity = dir * (Pick(startSpeed) * scale);
    p.z = origin.z;
    p.lifetime = startLifetimeMin >= 0 ? startLifetimeMin + (startLifetime - startLifetimeMin) * Next01()
                                       : startLifetime;
    if (p.lifetime <= 0) return;
    p.size = Pick(startSize) * scale;
    p.rotation = Pick(startRotation);
    p.spin = Pick(rotationSpeed);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living particles.
    const float damp = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * damp;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    float left = dt;
    if (delayLeft_ > 0) {
        const float used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
        if (left <= 0) return;
    }
    while (left > 0) {
        if (!loop && cycleTime_ >= duration) {
            // One cycle only: the system has finished emitting but stays "playing" so
            // IsAlive follows the living particles.
            break;
        }
        const float step = loop ? std::min(left, duration - cycleTime_) : std::min(left, duration - cycleTime_);
        const float end = cycleTime_ + step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
            Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        emitDebt_ += rateOverTime * step;
        while (emitDebt_ >= 1.0f) {
            Spawn();
            emitDebt_ -= 1.0f;
        }
        cycleTime_ = end;
        left -= step;
        if (loop && cycleTime_ >= duration) {
            cycleTime_ = 0;
            nextBurst_ = 0;
        }
        if (step <= 0) break;
    }
}

void ParticleSystem::OnAfterFrame() {
    if (Scene::unseen()) {
        // Only drawing reads the particles: where nothing draws, the system makes none and
        // leaves the passes (its own chance is never drawn, the game's never was).
        SleepFrames();
        return;
    }
    // Bursts at time 0 go off in the first frame after Play, like the rest of the cycle.
    Simulate(Clock::frameTime());
}

void ParticleSystem::Draw(DrawList& list) const {
    if (particles_.empty()) return;
    const SpriteAsset* a = texture.asset();
    const float aspect = a && a->height > 0 ? a->width / a->height : 1.0f;
    float z = 0;
    for (const Particle& p : particles_) z += p.z;
    DrawItem& item = list.Begin(*this, z / static_cast<float>(particles_.size()), texture.name(), {});
    float maxSize = 0;
    const float deg = std::numbers::pi_v<float> / 180.0f;
    for (const Particle& p : particles_) {
        const float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
        const float size = p.size * Lerp(1.0f, endSizeMultiplier, t);
        maxSize = std::max(maxSize, size);
        Color c{Lerp(startColor.r, endColor.r, t) * color.r, Lerp(startColor.g, endColor.g, t) * color.g,
                Lerp(startColor.b, endColor.b, t) * color.b, Lerp(startColor.a, endColor.a, t) * color.a};
        const float hx = size * 0.5f * aspect, hy = size * 0.5f;
        const float cs = std::cos(p.rotation * deg), sn = std::sin(p.rotation * deg);
        auto corner = [&](float x, float y) {
            return Vector2{p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs};
        };
        list.Quad({corner(-hx, hy), c, {0, 0}}, {corner(hx, hy), c, {1, 0}}, {corner(hx, -hy), c, {1, 1}},
                  {corner(-hx, -hy), c, {0, 1}});
    }
    // `item` stays valid: nothing else was begun in between.
    item.textureExtent = {maxSize * aspect, maxSize};
}

}  // namespace host
