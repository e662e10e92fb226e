/*
 * Supplies the per-sample maths and the whole-clip passes from which sounds are assembled. The
 * oscillator and envelope functions keep no state: the caller passes the phase or time for each
 * sample. Filter instead carries two integrator values from one Feed to the next, so one instance
 * serves one signal, and Set must come before the first Feed. MixInto sums clips, and Finish runs
 * once a clip is complete, ending in Normalise.
 */
#include "audio/synth_kit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace synth {

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(rate))); }

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

std::array<float, sineSize + 1> MakeSineTable() {
    std::array<float, sineSize + 1> t{};
    // Fills one entry past the last step, so Sine can interpolate from index 4095 to 4096 without
    // wrapping.
    for (int i = 0; i <= sineSize; ++i) {
        t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / sineSize));
    }
    return t;
}

float Exp(float x) {
    if (x < -80.0f) return 0.0f;
    if (x > 80.0f) x = 80.0f;
    // Splits e^x into 2^whole times 2^f: the polynomial handles f in 0..1, and whole goes straight
    // into the float's exponent bits. For x = -1, y is about -1.443, whole is -2 and f 0.557, so
    // 1.471 * 0.25 gives 0.368. The limits above keep the exponent field between 11 and 242.
    const float y = x * 1.44269504f;
    const float whole = std::floor(y);
    const float f = y - whole;
    const float p = 1.0f + f * (0.693147f + f * (0.240227f + f * (0.0555041f + f * 0.00961813f)));
    const std::int32_t bits = (static_cast<std::int32_t>(whole) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

float Triangle(float phase) {
    // The quarter shift lines the wave up with a sine: phase 0 gives 0, 0.25 gives 1 and 0.75
    // gives -1.
    const float p = phase + 0.25f;
    return 4.0f * std::fabs(p - std::floor(p + 0.5f)) - 1.0f;
}

float Saw(float phase, float hz) {
    float s = 2.0f * phase - 1.0f;
    // Polynomial band limiting around the jump.
    const float dt = hz / static_cast<float>(rate);
    if (dt > 0 && dt < 0.5f) {
        // Expects phase in 0..1. The curves on both sides of the wrap meet at 0 instead of jumping
        // from 1 to -1.
        if (phase < dt) {
            const float x = phase / dt;
            s -= x + x - x * x - 1.0f;
        } else if (phase > 1.0f - dt) {
            const float x = (phase - 1.0f) / dt;
            s -= x * x + x + x + 1.0f;
        }
    }
    return s;
}

void Filter::Set(float cutoffHz, float q) {
    // tan grows without bound as the cutoff nears half the rate, hence the cap.
    const float nyquistSafe = 0.45f * static_cast<float>(rate);
    const float fc = std::clamp(cutoffHz, 10.0f, nyquistSafe);
    const float g = std::tan(pi * fc / static_cast<float>(rate));
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Filter::Feed(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low_ = v2;
    band_ = v1;
    high_ = x - k_ * v1 - v2;
}

float Percussive(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return Exp(-(t - attack) / decay);
}

float Gate(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float g = 1;
    if (t < attack) g = t / attack;
    const float left = length - t;
    if (left < release) g = std::min(g, left / release);
    return g;
}

void MixInto(std::vector<float>& into, const std::vector<float>& other, int at, float gain) {
    for (std::size_t i = 0; i < other.size(); ++i) {
        // A negative `at` turns into a huge index here, so nothing is mixed.
        const std::size_t j = static_cast<std::size_t>(at) + i;
        if (j >= into.size()) break;
        into[j] += gain * other[i];
    }
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

void Finish(std::vector<float>& samples, float peak) {
    if (samples.empty()) return;
    // One-pole DC blocker (about 30 Hz), then the mean left over.
    float prevIn = 0, prevOut = 0;
    const float r = 0.9957f;
    for (float& s : samples) {
        const float out = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = out;
        s = out;
    }
    const std::size_t n = samples.size();
    // The quarter cap keeps the two fades apart in short clips: 100 samples get 25 each instead of
    // 44 and about 661.
    const std::size_t fadeIn = std::min<std::size_t>(n / 4, static_cast<std::size_t>(Samples(0.001f)));
    const std::size_t fadeOut = std::min<std::size_t>(n / 4, static_cast<std::size_t>(Samples(0.015f)));
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
    double mean = 0;
    for (float s : samples) mean += s;
    mean /= static_cast<double>(n);
    // Take the remaining mean out under a window, so the ends stay on silence.
    double window = 0;
    for (std::size_t i = 0; i < n; ++i) window += std::sin(pi * static_cast<float>(i) / static_cast<float>(n));
    if (window > 0) {
        // Scaled so the subtracted curve sums to mean * n, which is what the samples sum to.
        const double scale = mean * static_cast<double>(n) / window;
        for (std::size_t i = 0; i < n; ++i) {
            samples[i] -= static_cast<float>(scale) * std::sin(pi * static_cast<float>(i) / static_cast<float>(n));
        }
    }
    Normalise(samples, peak);
}

}  // namespace synth
