#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// The building blocks the game's sounds are made of: a repeatable noise source, an oscillator
// phase, a resonant filter, envelopes and the finishing pass every clip gets. Times are in
// seconds, frequencies in hertz, samples in -1..1 at `synth::rate`.
namespace synth {

inline constexpr int rate = 44100;
inline constexpr float pi = 3.14159265358979f;
inline constexpr float twoPi = 2.0f * pi;

// The number of samples in `seconds`.
int Samples(float seconds);
// The frequency of MIDI note `note` (69 = A 440).
float NoteHz(float note);

// White noise from a seed: the same seed gives the same samples everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    // The next sample, -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // A value in lo..hi.
    float Range(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t state_;
};

// An oscillator's phase (0..1); Step advances it by one sample at `hz`, so sweeps stay smooth.
class Phase {
public:
    float Step(float hz) {
        const float p = phase_;
        phase_ += hz * (1.0f / static_cast<float>(rate));
        if (phase_ >= 1.0f) phase_ -= static_cast<float>(static_cast<int>(phase_));
        else if (phase_ < 0.0f) phase_ -= static_cast<float>(static_cast<int>(phase_) - 1);
        return p;
    }
    float value() const { return phase_; }

private:
    float phase_ = 0;
};

inline constexpr int sineSize = 4096;
std::array<float, sineSize + 1> MakeSineTable();
inline const std::array<float, sineSize + 1> sineTable = MakeSineTable();

// sin(2 pi phase) for any phase, from a table: it runs for every sample of every voice.
inline float Sine(float phase) {
    int whole = static_cast<int>(phase);
    if (phase < static_cast<float>(whole)) --whole;
    const float p = (phase - static_cast<float>(whole)) * static_cast<float>(sineSize);
    int i = static_cast<int>(p);
    if (i >= sineSize) i = sineSize - 1;
    const float f = p - static_cast<float>(i);
    const float a = sineTable[static_cast<std::size_t>(i)];
    return a + f * (sineTable[static_cast<std::size_t>(i) + 1] - a);
}
// e^x, to about five digits, for envelopes (x <= 0 is what they use).
float Exp(float x);
float Triangle(float phase);
// A saw with its jump smoothed (over one sample at `hz`), so high notes do not fizz.
float Saw(float phase, float hz);

// A two-pole state-variable filter whose cutoff may change every sample.
class Filter {
public:
    void Set(float cutoffHz, float q);
    // Feeds one sample; the three outputs are then read.
    void Feed(float x);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

    float Low(float x) { Feed(x); return low_; }
    float Band(float x) { Feed(x); return band_; }
    float High(float x) { Feed(x); return high_; }

private:
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    float ic1_ = 0, ic2_ = 0;
    float low_ = 0, band_ = 0, high_ = 0;
};

// e^(-t/tau) sample by sample, by a constant factor, for the hot loops of long tracks.
class Fall {
public:
    explicit Fall(float tau) : k_(Exp(-1.0f / (tau * static_cast<float>(rate)))) {}
    float Next() {
        const float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float k_;
    float v_ = 1;
};

// Percussive (below) sample by sample.
class Strike {
public:
    Strike(float attack, float decay) : attack_(static_cast<int>(attack * static_cast<float>(rate)) + 1), fall_(decay) {}
    float Next() {
        if (i_ < attack_) return static_cast<float>(i_++) / static_cast<float>(attack_);
        return fall_.Next();
    }

private:
    int attack_;
    int i_ = 0;
    Fall fall_;
};

// A linear rise over `attack`, then an exponential fall with time constant `decay`.
float Percussive(float t, float attack, float decay);
// 0..1..0: a rise over `attack`, held, and a linear fall over the last `release` of `length`.
float Gate(float t, float length, float attack, float release);

// Adds `other` into `into` from sample `at` on (clipped at the end).
void MixInto(std::vector<float>& into, const std::vector<float>& other, int at, float gain);

// The pass every effect ends with: DC removed, edges faded so the clip starts and ends on
// silence, and the loudest sample scaled to `peak`.
void Finish(std::vector<float>& samples, float peak);

// Scales the clip so its loudest sample is `peak`.
void Normalise(std::vector<float>& samples, float peak);

}  // namespace synth
