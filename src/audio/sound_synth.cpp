/*
 * Synthesises the game's short sound effects as mono sample buffers. Effect converts the wanted
 * seconds to a sample count, looks the name up in a table and calls the matching maker. A maker
 * starts from a silent buffer, writes or adds layers of oscillators and filtered noise, each
 * shaped by an envelope over time, and ends with Finish, which takes the effect's own level.
 * Oscillators, filters and noise generators are local to a call, so makers share no changing
 * state.
 */
#include "audio/sound_synth.h"

#include <array>
#include <cmath>
#include <string>

#include "audio/synth_kit.h"

namespace {

using Samples = std::vector<float>;
using synth::Filter;
using synth::Noise;
using synth::Percussive;
using synth::Phase;

// Given a buffer's sample count, this is the length of the whole clip in seconds.
float Time(std::size_t i) { return static_cast<float>(i) / static_cast<float>(synth::rate); }

// A bell-like tone: a frequency-modulated sine whose brightness dies away faster than its level.
void AddBell(Samples& out, float start, float hz, float level, float decay, float ratio = 3.5f, float index = 2.0f) {
    Phase carrier, modulator;
    // A start beyond the end of the buffer adds nothing, as the loop is then never entered.
    const std::size_t from = static_cast<std::size_t>(synth::Samples(start));
    for (std::size_t i = from; i < out.size(); ++i) {
        const float t = Time(i - from);
        const float env = Percussive(t, 0.003f, decay);
        // Stops once the bell is inaudible, to save work. The envelope is also near zero at the
        // very start of its attack, so the time test keeps the bell from ending before it has
        // begun.
        if (t > 0.01f && env < 1e-4f) break;
        // The modulation fades with 0.4 of the level's decay: 0.12 s gives 0.048 s. A whole-number
        // ratio such as 2 keeps the partials harmonic, while 3.5 puts some between the harmonics,
        // which sounds more metallic.
        const float m = synth::Sine(modulator.Step(hz * ratio)) * index * synth::Exp(-t / (decay * 0.4f));
        const float c = carrier.Step(hz);
        out[i] += level * env * synth::Sine(c + m / synth::twoPi);
    }
}

// A soft, round tone with a few harmonics (for jingles).
void AddTone(Samples& out, float start, float length, float hz, float level, float attack, float release,
             float vibrato = 0) {
    Phase p, lfo;
    const std::size_t from = static_cast<std::size_t>(synth::Samples(start));
    for (std::size_t i = from; i < out.size(); ++i) {
        const float t = Time(i - from);
        if (t >= length) break;
        // The vibrato fades in over the first third of a second, so the note starts on pitch. With
        // a depth of 0 the second oscillator is not run at all.
        const float wobble = vibrato > 0 ? 1.0f + vibrato * synth::Sine(lfo.Step(5.5f)) * std::min(1.0f, t * 3) : 1.0f;
        const float ph = p.Step(hz * wobble);
        const float s = synth::Sine(ph) + 0.35f * synth::Sine(2 * ph) + 0.12f * synth::Sine(3 * ph);
        out[i] += level * synth::Gate(t, length, attack, release) * s;
    }
}

// "ChipHit": a soft wooden tock of a chip landing.
Samples ChipHit(std::size_t n, int variant) {
    static constexpr std::array<float, 3> pitch{520.0f, 590.0f, 660.0f};
    // The remainder keeps the index inside the table: variants 0 to 2 give 520, 590 and 660, and 3
    // starts again at 520.
    const float f0 = pitch[static_cast<std::size_t>(variant) % pitch.size()];
    Samples out(n);
    Phase a, b;
    // The variant shifts the seed, so variants differ in their noise as well as in pitch.
    Noise noise(11u + static_cast<std::uint32_t>(variant));
    Filter click;
    click.Set(3200, 1.2f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // The pitch starts half as high again and settles within milliseconds: 520 Hz starts at
        // 780 and is near 616 after 4 ms. That quick drop makes the knock.
        const float f = f0 * (1.0f + 0.5f * synth::Exp(-t / 0.004f));
        const float body = synth::Sine(a.Step(f)) * Percussive(t, 0.0015f, 0.022f);
        const float overtone = synth::Sine(b.Step(f * 2.31f)) * Percussive(t, 0.001f, 0.008f) * 0.4f;
        const float tick = click.Band(noise.Next()) * Percussive(t, 0.0005f, 0.003f) * 0.6f;
        out[i] = body + overtone + tick;
    }
    synth::Finish(out, 0.32f);
    return out;
}

// "ChipCrush": a bubbly pop with a short sparkle after it.
Samples ChipCrush(std::size_t n, int variant) {
    static constexpr std::array<float, 3> pitch{480.0f, 560.0f, 640.0f};
    const float f0 = pitch[static_cast<std::size_t>(variant) % pitch.size()];
    Samples out(n);
    Phase pop;
    Noise noise(23u + static_cast<std::uint32_t>(variant));
    Filter hiss;
    hiss.Set(2600, 0.9f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // An upward chirp is what makes a bubble sound burst.
        const float f = f0 * (1.0f + 1.6f * (1.0f - synth::Exp(-t / 0.018f)));
        // The chirp runs from f0 towards 2.6 times f0: 480 Hz climbs towards 1248 and passes about
        // 965 after 18 ms.
        const float body = synth::Sine(pop.Step(f)) * Percussive(t, 0.002f, 0.045f);
        const float burst = hiss.Band(noise.Next()) * Percussive(t, 0.001f, 0.012f) * 0.8f;
        out[i] = body + burst;
    }
    // The bells must come after the loop, which assigns to out and would overwrite them. They sit
    // two octaves above f0, and a fifth above that.
    AddBell(out, 0.025f, f0 * 4.0f, 0.22f, 0.07f, 2.0f, 1.0f);
    AddBell(out, 0.05f, f0 * 6.0f, 0.14f, 0.06f, 2.0f, 0.8f);
    synth::Finish(out, 0.55f);
    return out;
}

// "BombCrush": a deep boom with a rumbling, darkening blast.
Samples BombCrush(std::size_t n, int variant) {
    Samples out(n);
    Phase body;
    Noise noise(37u + static_cast<std::uint32_t>(variant));
    Filter blast, crack;
    crack.Set(4000, 0.7f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // Falls from 116 Hz towards 36.
        const float f = 36.0f + 80.0f * synth::Exp(-t / 0.11f);
        const float thump = synth::Sine(body.Step(f)) * Percussive(t, 0.003f, 0.32f);
        // The cutoff moves slowly enough to be updated on every 8th sample. Sample 0 is included,
        // so the filter is set before its first use.
        if ((i & 7) == 0) blast.Set(180.0f + 2800.0f * synth::Exp(-t / 0.09f), 0.8f);
        // One noise value feeds both filters, so the rumble and the snap come from the same burst.
        const float x = noise.Next();
        const float rumble = blast.Low(x) * Percussive(t, 0.002f, 0.2f) * 1.1f;
        const float snap = crack.High(x) * Percussive(t, 0.0005f, 0.006f) * 0.5f;
        // The layers can add up to more than 1; tanh rounds the peaks off smoothly and keeps the
        // result within -1 and 1.
        out[i] = std::tanh(1.6f * (thump + rumble + snap));
    }
    synth::Finish(out, 0.9f);
    return out;
}

// "CrossBombCrush": two laser zaps racing along a row and a column, over a short thump.
Samples CrossBombCrush(std::size_t n, int variant) {
    Samples out(n);
    Noise noise(41u + static_cast<std::uint32_t>(variant));
    Filter whoosh;
    // The second zap starts 60 ms later and lower, at 1640 Hz against 2040, and both fall towards
    // 140. Their oscillators are declared inside the loop, so each zap starts afresh.
    for (int line = 0; line < 2; ++line) {
        const float start = 0.06f * static_cast<float>(line);
        const float top = line == 0 ? 1900.0f : 1500.0f;
        Phase c, m;
        const std::size_t from = static_cast<std::size_t>(synth::Samples(start));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            const float f = 140.0f + top * synth::Exp(-t / 0.13f);
            const float mod = synth::Sine(m.Step(f * 1.5f)) * 2.2f * synth::Exp(-t / 0.3f);
            const float zap = synth::Sine(c.Step(f) + mod / synth::twoPi);
            out[i] += 0.45f * zap * Percussive(t, 0.002f, 0.16f);
        }
    }
    Phase low;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        if ((i & 7) == 0) whoosh.Set(500.0f + 4000.0f * synth::Exp(-t / 0.15f), 1.4f);
        out[i] += whoosh.Band(noise.Next()) * Percussive(t, 0.004f, 0.2f) * 0.5f;
        out[i] += synth::Sine(low.Step(60.0f + 60.0f * synth::Exp(-t / 0.05f))) * Percussive(t, 0.002f, 0.12f) * 0.6f;
    }
    synth::Finish(out, 0.8f);
    return out;
}

// "ColorBombCrush": crackling lightning bolts over a rising shimmer.
Samples ColorBombCrush(std::size_t n, int variant) {
    Samples out(n);
    Noise noise(53u + static_cast<std::uint32_t>(variant));
    // Bolt timing has its own generator. The crackle draws from the other one on each sample, so
    // changes to the crackle cannot move the bolts.
    Noise timing(59u + static_cast<std::uint32_t>(variant));
    const float length = Time(n);
    // The bolts: short bursts of bright crackle with a buzzing core, at scattered moments.
    float at = 0;
    // Stops after 12 bolts or at 70% of the clip, whichever comes first. With gaps of 0.04 to 0.09
    // s, a one-second clip can meet either limit.
    for (int bolt = 0; bolt < 12 && at < length * 0.7f; ++bolt) {
        const float dur = timing.Range(0.03f, 0.07f);
        const float buzz = timing.Range(180.0f, 520.0f);
        const float level = timing.Range(0.5f, 1.0f) * (1.0f - 0.6f * at / length);
        Filter crackle;
        crackle.Set(timing.Range(2500.0f, 5000.0f), 0.8f);
        Phase hum;
        const std::size_t from = static_cast<std::size_t>(synth::Samples(at));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            // A burst lasts four times dur, 0.12 to 0.28 s, which is longer than the gap to the
            // next bolt, so bolts overlap.
            if (t > dur * 4) break;
            // Crackle comes in clumps: the noise is gated by more noise.
            const float x = noise.Next();
            const float gate = noise.Next() > 0.2f ? 1.0f : 0.25f;
            const float env = Percussive(t, 0.001f, dur);
            out[i] += level * env * (0.8f * gate * crackle.High(x) + 0.3f * synth::Saw(hum.Step(buzz), buzz));
        }
        at += timing.Range(0.04f, 0.09f);
    }
    // The shimmer: a major chord swelling and fading, with a tremolo.
    static constexpr std::array<float, 4> chord{84.0f, 88.0f, 91.0f, 96.0f};
    // MIDI notes 84, 88, 91 and 96 are C, E, G and the C above.
    for (std::size_t k = 0; k < chord.size(); ++k) {
        Phase p, trem;
        const float hz = synth::NoteHz(chord[k]);
        for (std::size_t i = 0; i < n; ++i) {
            const float t = Time(i);
            // The rise is still climbing while the fall already pulls down, so the swell peaks at
            // 0.25 s, at about 0.49.
            const float env = std::min(1.0f, t / 0.25f) * synth::Exp(-t / 0.35f);
            // Each note trembles at its own rate, 9 to 12 Hz, so the four do not pulse together.
            const float tremolo = 0.75f + 0.25f * synth::Sine(trem.Step(9.0f + static_cast<float>(k)));
            out[i] += 0.12f * env * tremolo * synth::Sine(p.Step(hz));
        }
    }
    synth::Finish(out, 0.8f);
    return out;
}

// "SwapSuccess": a quick airy whoosh that rises.
Samples SwapSuccess(std::size_t n, int variant) {
    Samples out(n);
    Noise noise(61u + static_cast<std::uint32_t>(variant));
    Filter air;
    Phase glide;
    const float length = Time(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // Runs from 0 to just under 1. Effect refuses empty clips, so length is never zero here.
        const float u = t / length;
        // Growing by a power makes the rise even to the ear: 600 Hz at the start, about 1470
        // halfway and 3600 at the end.
        if ((i & 7) == 0) air.Set(600.0f * std::pow(6.0f, u), 1.6f);
        // Zero at the start and nearly zero at the end, so the whoosh has no click. The power
        // moves the peak forward to about 37% of the clip.
        const float hump = std::sin(synth::pi * std::pow(u, 0.7f));
        out[i] = air.Band(noise.Next()) * hump * hump;
        out[i] += 0.12f * synth::Sine(glide.Step(500.0f + 500.0f * u)) * hump * hump;
    }
    synth::Finish(out, 0.5f);
    return out;
}

// "SwapFailed": a rubbery double bonk of chips bouncing back.
Samples SwapFailed(std::size_t n, int variant) {
    Samples out(n);
    static constexpr std::array<float, 2> starts{0.0f, 0.12f};
    static constexpr std::array<float, 2> pitches{220.0f, 185.0f};
    static constexpr std::array<float, 2> levels{1.0f, 0.6f};
    (void)variant;
    for (std::size_t b = 0; b < starts.size(); ++b) {
        Phase c, m;
        const std::size_t from = static_cast<std::size_t>(synth::Samples(starts[b]));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            // Each bonk starts half as high again and drops quickly, the first from 330 Hz to 220.
            const float f = pitches[b] * (1.0f + 0.5f * synth::Exp(-t / 0.015f));
            const float mod = synth::Sine(m.Step(f * 1.41f)) * 1.4f * synth::Exp(-t / 0.04f);
            out[i] += levels[b] * synth::Sine(c.Step(f) + mod / synth::twoPi) * Percussive(t, 0.002f, 0.07f);
        }
    }
    synth::Finish(out, 0.55f);
    return out;
}

// The three "a bomb appears" effects: rising chimes, each kind its own.
Samples CreateBomb(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 3> notes{79.0f, 84.0f, 88.0f};
    // Notes G, C and E enter 0.07 s apart and ring over one another.
    for (std::size_t k = 0; k < notes.size(); ++k) {
        AddBell(out, 0.07f * static_cast<float>(k), synth::NoteHz(notes[k]), 0.5f, 0.12f, 3.5f, 1.6f);
    }
    synth::Finish(out, 0.55f);
    return out;
}

Samples CreateCrossBomb(std::size_t n, int variant) {
    Samples out(n);
    Phase zip;
    Noise noise(71u + static_cast<std::uint32_t>(variant));
    Filter air;
    air.Set(5000, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // Climbs two octaves in 0.14 s, passing 800 Hz halfway. The clamp stops it at 1600 instead
        // of letting it grow for the rest of the clip.
        const float f = 400.0f * std::pow(4.0f, std::min(t / 0.14f, 1.0f));
        const float env = t < 0.14f ? synth::Gate(t, 0.16f, 0.01f, 0.05f) : 0.0f;
        out[i] = 0.35f * synth::Triangle(zip.Step(f)) * env + 0.15f * air.Band(noise.Next()) * env;
    }
    // The first bell enters at 0.14 s, exactly where the zip goes silent; the second follows a
    // fifth higher.
    AddBell(out, 0.14f, synth::NoteHz(88), 0.5f, 0.1f, 2.0f, 1.2f);
    AddBell(out, 0.21f, synth::NoteHz(95), 0.45f, 0.12f, 2.0f, 1.2f);
    synth::Finish(out, 0.55f);
    return out;
}

Samples CreateColorBomb(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 5> notes{84.0f, 88.0f, 91.0f, 95.0f, 98.0f};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const float start = 0.05f * static_cast<float>(k);
        const float hz = synth::NoteHz(notes[k]);
        // Each note twice, slightly apart, for a chorused shimmer.
        AddBell(out, start, hz, 0.3f, 0.14f, 2.0f, 1.0f);
        // The copy is 4 ms late and about 10 cents sharp, so on the first note, near 1047 Hz, the
        // pair beats about six times a second.
        AddBell(out, start + 0.004f, hz * 1.006f, 0.3f, 0.14f, 3.0f, 0.7f);
    }
    synth::Finish(out, 0.55f);
    return out;
}

// "TimeWarrning": a crisp clock tick with a quieter tock behind it.
Samples TimeWarning(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 2> starts{0.0f, 0.09f};
    static constexpr std::array<float, 2> pitches{1760.0f, 1320.0f};
    static constexpr std::array<float, 2> levels{1.0f, 0.45f};
    Noise noise(79u);
    // Oscillators and filter are new for each knock, while the noise runs on, so the tock does not
    // repeat the tick's click.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        Phase a, b;
        Filter click;
        click.Set(pitches[k] * 2.5f, 2.0f);
        const std::size_t from = static_cast<std::size_t>(synth::Samples(starts[k]));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            const float body = synth::Sine(a.Step(pitches[k])) * Percussive(t, 0.0008f, 0.014f);
            const float ring = synth::Sine(b.Step(pitches[k] * 2.76f)) * Percussive(t, 0.0005f, 0.006f) * 0.4f;
            const float snap = click.Band(noise.Next()) * Percussive(t, 0.0003f, 0.002f) * 0.5f;
            out[i] += levels[k] * (body + ring + snap);
        }
    }
    synth::Finish(out, 0.6f);
    return out;
}

// "YouWin": a bright rising fanfare landing on a ringing major chord.
Samples YouWin(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 4> run{72.0f, 76.0f, 79.0f, 84.0f};
    // The notes start 0.12 s apart but last 0.16 s, so they overlap slightly. The last one ends at
    // 0.52 s, just after the chord comes in at 0.5.
    for (std::size_t k = 0; k < run.size(); ++k) {
        const float start = 0.12f * static_cast<float>(k);
        AddTone(out, start, 0.16f, synth::NoteHz(run[k]), 0.35f, 0.005f, 0.06f);
        AddBell(out, start, synth::NoteHz(run[k] + 12), 0.12f, 0.15f, 2.0f, 1.0f);
    }
    static constexpr std::array<float, 4> chord{72.0f, 76.0f, 79.0f, 84.0f};
    for (float note : chord) {
        // The chord ends at 1.95 s; a clip shorter than that would cut its long release off.
        AddTone(out, 0.5f, 1.45f, synth::NoteHz(note), 0.2f, 0.01f, 1.1f, 0.004f);
        AddBell(out, 0.5f, synth::NoteHz(note + 12), 0.08f, 0.5f, 3.0f, 1.2f);
    }
    synth::Finish(out, 0.7f);
    return out;
}

// "YouLose": a gentle falling "wah-wah-wah-waah" on a muted brass tone.
Samples YouLose(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 4> notes{67.0f, 66.0f, 65.0f, 64.0f};
    static constexpr std::array<float, 4> lengths{0.3f, 0.3f, 0.3f, 1.0f};
    float start = 0;
    // Four notes fall by semitones, each starting where the one before ends: 0, 0.3, 0.6 and 0.9
    // s, for 1.9 s in all.
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const float hz = synth::NoteHz(notes[k] - 12);
        Phase p, lfo;
        Filter mute;
        const std::size_t from = static_cast<std::size_t>(synth::Samples(start));
        const bool last = k + 1 == notes.size();
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            if (t >= lengths[k]) break;
            const float vib = last ? 1.0f + 0.012f * synth::Sine(lfo.Step(5.0f)) * std::min(1.0f, t * 2) : 1.0f;
            // Each note starts 3% flat, about half a semitone, and slides up into pitch.
            const float f = hz * vib * (1.0f - 0.03f * synth::Exp(-t / 0.03f));
            // The filter opening and closing on each note is the "wah".
            const float wah = std::sin(synth::pi * std::min(1.0f, t / (lengths[k] * 0.9f)));
            // The cutoff goes from 250 Hz up to 1650 and back. The clamp in wah closes the filter
            // at 90% of the note, so the last tenth stays muffled.
            if ((i & 7) == 0) mute.Set(250.0f + 1400.0f * wah, 2.0f);
            const float s = mute.Low(synth::Saw(p.Step(f), f));
            out[i] += 0.5f * synth::Gate(t, lengths[k], 0.02f, last ? 0.6f : 0.06f) * s;
        }
        start += lengths[k];
    }
    synth::Finish(out, 0.6f);
    return out;
}

// "Buy": a two-note coin.
Samples Buy(std::size_t n, int /*variant*/) {
    Samples out(n);
    static constexpr std::array<float, 2> notes{83.0f, 88.0f};
    static constexpr std::array<float, 2> starts{0.0f, 0.08f};
    static constexpr std::array<float, 2> lengths{0.08f, 0.4f};
    // B for 0.08 s, then E a fourth higher, starting just as the first note stops.
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const float hz = synth::NoteHz(notes[k]);
        Phase p;
        const std::size_t from = static_cast<std::size_t>(synth::Samples(starts[k]));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            if (t >= lengths[k]) break;
            const float ph = p.Step(hz);
            // A softened square: odd harmonics only.
            const float s = synth::Sine(ph) + synth::Sine(3 * ph) / 3.0f + synth::Sine(5 * ph) / 8.0f;
            // The first note is too short to need a decay; the second dies away exponentially so
            // that it rings like struck metal.
            const float env = k == 0 ? synth::Gate(t, lengths[k], 0.002f, 0.01f)
                                     : synth::Gate(t, lengths[k], 0.002f, 0.05f) * synth::Exp(-t / 0.15f);
            out[i] += 0.4f * env * s;
        }
    }
    synth::Finish(out, 0.5f);
    return out;
}

// "block crash": a stony crack with falling debris.
Samples BlockCrash(std::size_t n, int variant) {
    Samples out(n);
    Noise noise(83u + static_cast<std::uint32_t>(variant));
    Filter crack, knock;
    crack.Set(1200, 0.7f);
    knock.Set(620, 6.0f);
    Phase thud;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        // Crack and knock are filtered from the same noise value, so they are heard as one impact.
        const float x = noise.Next();
        out[i] = crack.High(x) * Percussive(t, 0.0005f, 0.025f) * 0.9f;
        out[i] += knock.Band(x) * Percussive(t, 0.001f, 0.04f) * 1.2f;
        out[i] += synth::Sine(thud.Step(90.0f + 60.0f * synth::Exp(-t / 0.02f))) * Percussive(t, 0.001f, 0.05f) * 0.6f;
    }
    static constexpr std::array<float, 3> debris{0.045f, 0.1f, 0.16f};
    static constexpr std::array<float, 3> debrisHz{3200.0f, 2400.0f, 2800.0f};
    for (std::size_t d = 0; d < debris.size(); ++d) {
        Filter bit;
        bit.Set(debrisHz[d], 3.0f);
        const std::size_t from = static_cast<std::size_t>(synth::Samples(debris[d]));
        for (std::size_t i = from; i < n; ++i) {
            const float t = Time(i - from);
            if (t > 0.06f) break;
            // Each piece of debris is quieter than the one before: 0.7, 0.55, then 0.4.
            out[i] += bit.Band(noise.Next()) * Percussive(t, 0.0005f, 0.008f) * (0.7f - 0.15f * static_cast<float>(d));
        }
    }
    synth::Finish(out, 0.7f);
    return out;
}

// "Weed1": a wet, wobbling squelch of weed growing.
Samples Weed(std::size_t n, int variant) {
    Samples out(n);
    Noise noise(89u + static_cast<std::uint32_t>(variant));
    Filter slurp;
    Phase body, wobble;
    const float length = Time(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Time(i);
        const float u = t / length;
        const float w = synth::Sine(wobble.Step(16.0f));
        // The wobble moves the filter and the pitch of the body together. The cutoff stays between
        // 100 and 1900 Hz, so it never reaches zero.
        if ((i & 7) == 0) slurp.Set(350.0f + 1300.0f * std::sin(synth::pi * u) + 250.0f * w, 4.0f);
        // The power brings the peak forward to about 31% of the clip, so the squelch opens quickly
        // and closes slowly.
        const float env = std::sin(synth::pi * std::pow(u, 0.6f));
        out[i] = 0.8f * slurp.Band(noise.Next()) * env;
        out[i] += 0.35f * synth::Sine(body.Step(150.0f + 120.0f * u + 25.0f * w)) * env * env;
    }
    synth::Finish(out, 0.5f);
    return out;
}

using Maker = Samples (*)(std::size_t, int);

struct Recipe {
    std::string_view name;
    Maker make;
};

// Names are matched exactly, so the spelling here must agree with what callers pass,
// "TimeWarrning" included. A new effect needs an entry and a larger array size.
constexpr std::array<Recipe, 16> recipes{{
    {"ChipHit", ChipHit},
    {"ChipCrush", ChipCrush},
    {"BombCrush", BombCrush},
    {"CrossBombCrush", CrossBombCrush},
    {"ColorBombCrush", ColorBombCrush},
    {"SwapSuccess", SwapSuccess},
    {"SwapFailed", SwapFailed},
    {"CreateBomb", CreateBomb},
    {"CreateCrossBomb", CreateCrossBomb},
    {"CreateColorBomb", CreateColorBomb},
    {"TimeWarrning", TimeWarning},
    {"YouWin", YouWin},
    {"YouLose", YouLose},
    {"Buy", Buy},
    {"block crash", BlockCrash},
    {"Weed1", Weed},
}};

}  // namespace

// Returns an empty vector for an unknown name, a negative variant or a length that rounds to no
// samples. The makers rely on this check, as some of them divide by the clip's length.
std::vector<float> SoundSynth::Effect(std::string_view name, int variant, float seconds) {
    const int n = synth::Samples(seconds);
    if (n <= 0 || variant < 0) return {};
    for (const Recipe& r : recipes) {
        if (r.name == name) return r.make(static_cast<std::size_t>(n), variant);
    }
    return {};
}
