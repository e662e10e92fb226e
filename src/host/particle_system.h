#pragma once

#include <cstdint>
#include <vector>

#include "host/drawable.h"
#include "host/sprite.h"

namespace host {

// A range to draw a value from; min == max gives a constant.
struct ParticleRange {
    float min = 0;
    float max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// A burst of particles at a moment of the system's cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

// A burst or stream of small sprites, simulated on the game clock. It draws its own chance
// from a stream of its own (never from the game's Random), so effects never change a seeded
// game. Particles are simulated in world space: they stay where they were born when the
// object moves. Where nothing draws (Scene::unseen), it simulates nothing.
class ParticleSystem : public Cloneable<ParticleSystem, Drawable> {
public:
    // Main settings.
    float duration = 1.0f;          // length of one emission cycle, seconds
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 1.0f;     // seconds each particle lives
    float startLifetimeMin = -1;    // when >= 0: lifetimes drawn from [min, startLifetime]
    ParticleRange startSpeed{1, 2};
    ParticleRange startSize{0.1f, 0.2f};
    ParticleRange startRotation{0, 360};
    ParticleRange rotationSpeed{0, 0};  // degrees per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};     // colour at the end of life (blended from startColor)
    float endSizeMultiplier = 1.0f; // size at the end of life, relative to the start size
    float gravity = 0;              // world units per second squared, downwards
    float drag = 0;                 // share of the speed lost per second
    int maxParticles = 200;
    // Emission.
    float rateOverTime = 0;         // particles per second during the cycle
    std::vector<ParticleBurst> bursts;
    // Shape: born within `radius` of the object, flying out within `arc` degrees around
    // `direction` (0 = right, 90 = up; an arc of 360 is all around).
    float radius = 0;
    float direction = 90;
    float arc = 360;
    // Art of each particle; none draws soft squares.
    Sprite texture;
    // Seed of the system's own chance; 0 takes the next of a running counter.
    std::uint32_t randomSeed = 0;

    void Play();
    // Stops emitting; living particles play out.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // Adds `count` particles now.
    void Emit(int count);
    // Starts the running counter of seeds again: a fresh world shows the same effects as the
    // last one for the same play.
    static void RestartSeeds();
    // Advances the simulation by `seconds` (what the frame update does with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || cycleTime_ < duration); }
    // Whether it still emits or has living particles.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    // The renderer that draws the particles: the system itself.
    Drawable* renderer() { return this; }

    void Draw(DrawList& list) const override;

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float rotation = 0;
        float spin = 0;
        float z = 0;
    };
    float Next01();
    float Pick(const ParticleRange& r);
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0;
    std::size_t nextBurst_ = 0;
    std::uint64_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace host
