// The two music tracks of the sound synthesiser, composed here: a calm menu waltz of pads and
// electric piano, and a livelier board track with a lead, chord stabs, bass and drums.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "audio/sound_synth.h"
#include "audio/synth_kit.h"

namespace {

using synth::Filter;
using synth::Noise;
using synth::Phase;

// A track being written: samples added past its end wrap round to its start, so every note
// and echo that rings over the loop point is heard at the top of the next pass.
class Loop {
public:
    // The beat is cut to whole samples first and the track is that times the beats, so beats fall
    // on sample boundaries. The track may end up shorter than its nominal time, by less than one
    // sample per beat.
    Loop(int beatsPerMinute, int beats)
        : beatSamples_(synth::rate * 60 / beatsPerMinute), samples_(static_cast<std::size_t>(beatSamples_ * beats)) {}

    int Sample(float beat) const { return static_cast<int>(std::lround(beat * static_cast<float>(beatSamples_))); }
    float BeatSeconds() const { return static_cast<float>(beatSamples_) / static_cast<float>(synth::rate); }
    int size() const { return static_cast<int>(samples_.size()); }
    // Sums instead of assigning, so overlapping notes mix. Wrapping by repeated steps handles
    // tails longer than the loop: with 100 samples, 230 lands on 30. The loop needs at least one
    // sample, or the wrapping would never end.
    void Add(int at, float value) {
        const int n = size();
        while (at >= n) at -= n;
        while (at < 0) at += n;
        samples_[static_cast<std::size_t>(at)] += value;
    }
    std::vector<float>& samples() { return samples_; }

private:
    // Must stay declared before samples_: members are initialised in declaration order, and the
    // vector's size is computed from this one.
    int beatSamples_;
    std::vector<float> samples_;
};

// A note of a line: its start and length in beats and its MIDI pitch (negative: a rest).
struct Note {
    float beat = 0;
    float beats = 0;
    int pitch = -1;
};

// Turns a name into a MIDI number: for Bb4, B gives 11, the flat makes it 10, and 12 * (4 + 1) +
// 10 is 70. The octave is a single digit, 4 when left out. A name not starting with A to G, such
// as the rest sign, gives -1.
int PitchOf(std::string_view name) {
    static constexpr std::array<int, 7> steps{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = steps[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') { ++pc; ++i; }
    else if (i < name.size() && name[i] == 'b') { --pc; ++i; }
    const int octave = i < name.size() ? name[i] - '0' : 4;
    return 12 * (octave + 1) + pc;
}

// Reads a line written as "A4:1 C5:0.5 -:1" (name and octave, or - for a rest, and beats).
std::vector<Note> Line(std::string_view text, float fromBeat = 0) {
    std::vector<Note> notes;
    float beat = fromBeat;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(pos, end - pos);
        const std::size_t colon = token.find(':');
        // A token without a colon lasts one beat, and substr(0, npos) below then takes all of it
        // as the name. A length that is not a number makes stof throw.
        const float beats = colon == std::string_view::npos ? 1.0f : std::stof(std::string(token.substr(colon + 1)));
        notes.push_back(Note{beat, beats, PitchOf(token.substr(0, colon))});
        // Rests move the clock too. From beat 0, "A4:1 C5:1 F5:1.5 E5:0.5" starts its notes at 0,
        // 1, 2 and 3.5.
        beat += beats;
        pos = end;
    }
    return notes;
}

// A chord of the progression: root pitch class and whether it is minor.
struct Chord {
    int root = 0;
    bool minor = false;
};

std::vector<Chord> Progression(std::string_view text) {
    std::vector<Chord> chords;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(pos, end - pos);
        const bool minor = token.size() > 1 && token.back() == 'm';
        if (minor) token.remove_suffix(1);
        // The added octave only completes the name for PitchOf, and the remainder drops it again:
        // "Dm" becomes D4, 62, and 62 % 12 leaves root 2.
        chords.push_back(Chord{(PitchOf(std::string(token) + "4") % 12), minor});
        pos = end;
    }
    return chords;
}

// The chord's three notes, voiced between `low` and `low` + 11.
std::array<int, 3> Voicing(const Chord& c, int low) {
    std::array<int, 3> notes{c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    // Each note is folded to its pitch class, then lifted by octaves until it reaches low. With
    // low 53, F major (5, 9, 12) becomes 53, 57, 60 and D minor (2, 5, 9) becomes 62, 53, 57, so
    // chord changes stay in one register.
    for (int& n : notes) {
        n %= 12;
        while (n < low) n += 12;
    }
    return notes;
}

// Instruments: each adds one note at sample `at` lasting `length` seconds (plus its release).

void ElectricPiano(Loop& loop, int at, float length, float hz, float level) {
    Phase c, m;
    synth::Strike env(0.004f, 0.9f);
    synth::Fall brightness(0.25f), release(0.12f);
    const int n = synth::Samples(length + 0.6f);
    const int held = synth::Samples(length);
    for (int i = 0; i < n; ++i) {
        // The release is first stepped once the held part is over, so its fall starts there and
        // not with the note. The other instruments that take a length work the same way.
        const float r = i > held ? release.Next() : 1.0f;
        const float mod = synth::Sine(m.Step(hz)) * 1.3f * brightness.Next();
        // mod is in radians while phases are counted in whole cycles, hence the division by two
        // pi.
        loop.Add(at + i, level * env.Next() * r * synth::Sine(c.Step(hz) + mod / synth::twoPi));
    }
}

void Pad(Loop& loop, int at, float length, float hz, float level) {
    Phase a, b, lfo;
    synth::Fall release(0.15f);
    const int n = synth::Samples(length + 0.5f);
    const int held = synth::Samples(length);
    const float rise = 1.0f / static_cast<float>(synth::Samples(0.4f));
    for (int i = 0; i < n; ++i) {
        const float r = i > held ? release.Next() : 1.0f;
        const float breath = 0.85f + 0.15f * synth::Sine(lfo.Step(0.3f));
        // The voices sit 0.3% below and above the pitch and beat slowly against each other: 220 Hz
        // gives 219.34 and 220.66, about 1.3 beats a second.
        const float s = synth::Triangle(a.Step(hz * 0.997f)) + synth::Sine(b.Step(hz * 1.003f));
        loop.Add(at + i, level * std::min(1.0f, static_cast<float>(i) * rise) * r * breath * s);
    }
}

void RoundBass(Loop& loop, int at, float length, float hz, float level) {
    Phase p;
    synth::Strike env(0.006f, 0.7f);
    synth::Fall release(0.03f);
    const int n = synth::Samples(length + 0.1f);
    const int held = synth::Samples(length);
    for (int i = 0; i < n; ++i) {
        const float r = i > held ? release.Next() : 1.0f;
        const float ph = p.Step(hz);
        loop.Add(at + i, level * env.Next() * r * (synth::Sine(ph) + 0.3f * synth::Sine(2 * ph)));
    }
}

void SawBass(Loop& loop, int at, float length, float hz, float level) {
    Phase p;
    Filter f;
    synth::Strike env(0.003f, 0.35f);
    synth::Fall release(0.015f), sweep(0.06f);
    const int n = synth::Samples(length + 0.05f);
    const int held = synth::Samples(length);
    for (int i = 0; i < n; ++i) {
        const float r = i > held ? release.Next() : 1.0f;
        const float cutoff = sweep.Next();
        // Setting the filter on every 16th sample saves work. Sample 0 is one of them, so the
        // cutoff is in place before anything is filtered.
        if ((i & 15) == 0) f.Set(250.0f + 900.0f * cutoff, 1.2f);
        loop.Add(at + i, level * env.Next() * r * f.Low(synth::Saw(p.Step(hz), hz)));
    }
}

void Lead(Loop& loop, int at, float length, float hz, float level) {
    Phase a, b, lfo;
    Filter f;
    synth::Fall accent(0.08f), release(0.06f), sweep(0.1f);
    const int n = synth::Samples(length + 0.25f);
    const int held = synth::Samples(length);
    const int attack = synth::Samples(0.005f);
    // Vibrato depth grows to full over a third of a second, so short notes stay nearly steady.
    const float vibratoIn = 3.0f / static_cast<float>(synth::rate);
    for (int i = 0; i < n; ++i) {
        const float r = i > held ? release.Next() : 1.0f;
        const float rise = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        const float env = (0.6f + 0.4f * accent.Next()) * rise * r;
        const float vib = 1.0f + 0.004f * synth::Sine(lfo.Step(5.5f)) * std::min(1.0f, static_cast<float>(i) * vibratoIn);
        const float cutoff = sweep.Next();
        if ((i & 15) == 0) f.Set(1800.0f + 2200.0f * cutoff, 0.9f);
        // Two saws a hair apart make a pulse-like, hollow tone.
        const float s = synth::Saw(a.Step(hz * vib), hz) - synth::Saw(b.Step(hz * vib * 1.002f), hz);
        // The sine restores the fundamental, which subtracting two nearly equal saws weakens. It
        // reads the phase through value(), because a second Step would advance the oscillator
        // twice per sample.
        loop.Add(at + i, level * env * f.Low(s + 0.3f * synth::Sine(a.value())));
    }
}

void Stab(Loop& loop, int at, float hz, float level) {
    Phase p;
    synth::Strike env(0.002f, 0.05f);
    const int n = synth::Samples(0.18f);
    for (int i = 0; i < n; ++i) loop.Add(at + i, level * env.Next() * synth::Triangle(p.Step(hz)));
}

void Kick(Loop& loop, int at, float level) {
    Phase p;
    synth::Strike env(0.001f, 0.11f);
    synth::Fall drop(0.03f);
    const int n = synth::Samples(0.3f);
    for (int i = 0; i < n; ++i) {
        const float f = 48.0f + 110.0f * drop.Next();
        loop.Add(at + i, level * env.Next() * synth::Sine(p.Step(f)));
    }
}

// The generator belongs to the caller and runs on from hit to hit, so hits do not repeat the same
// noise. Hat draws from it too, so adding or reordering hits alters the noise of later ones.
void Snare(Loop& loop, int at, float level, Noise& noise) {
    Phase p;
    Filter f;
    f.Set(2400, 0.8f);
    synth::Strike body(0.001f, 0.04f), rattle(0.001f, 0.07f);
    const int n = synth::Samples(0.25f);
    for (int i = 0; i < n; ++i) {
        const float tone = synth::Sine(p.Step(190.0f)) * body.Next() * 0.5f;
        loop.Add(at + i, level * (tone + f.Band(noise.Next()) * rattle.Next()));
    }
}

void Hat(Loop& loop, int at, float level, float decay, Noise& noise) {
    Filter f;
    f.Set(7500, 0.7f);
    synth::Strike env(0.0005f, decay);
    const int n = synth::Samples(decay * 6);
    for (int i = 0; i < n; ++i) loop.Add(at + i, level * env.Next() * f.High(noise.Next()));
}

// A feedback echo run round the loop twice, so the echoes at the top are the ones that rang
// over from the end.
void Echo(std::vector<float>& bus, int delay, float feedback) {
    const int n = static_cast<int>(bus.size());
    // This also catches an empty bus, where n is 0 and the remainders below would divide by zero.
    if (delay <= 0 || delay >= n) return;
    const std::vector<float> dry = bus;
    std::vector<float> wet(bus.size(), 0.0f);
    // In the first pass, samples before the delay read a wet tail that is still zero. Later passes
    // read what the end of the loop has come to hold, which carries the repeats across the loop
    // point.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < n; ++i) {
            // C++ remainders keep the sign, so n is added back: with n 10, delay 3 and i 1, -2
            // becomes 8.
            const int from = ((i - delay) % n + n) % n;
            // Reading wet as well as dry is the feedback: at 0.3, repeats come at 0.3, 0.09 and
            // 0.027.
            wet[static_cast<std::size_t>(i)] = feedback * (dry[static_cast<std::size_t>(from)] + wet[static_cast<std::size_t>(from)]);
        }
    }
    for (int i = 0; i < n; ++i) bus[static_cast<std::size_t>(i)] = dry[static_cast<std::size_t>(i)] + wet[static_cast<std::size_t>(i)];
}

// The bus must be at least as long as the target; both tracks ensure this by building their two
// loops from the same tempo and beats.
void Mix(std::vector<float>& into, const std::vector<float>& bus, float gain) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += gain * bus[i];
}

// MusicLength uses these constants too, so the reported lengths follow a change here: 48 beats at
// 90 are 32 s, and 96 at 120 are 48 s.
constexpr int menuBpm = 90;
constexpr int menuBeats = 48;  // 12 bars of 4
constexpr int fieldBpm = 120;
constexpr int fieldBeats = 96;  // 24 bars of 4

// The melody gets a loop of its own so that the echo touches it alone. The echo runs once all its
// notes are in, and the result is mixed into the dry pads, bass and drums before the level is set.
std::vector<float> Menu() {
    Loop master(menuBpm, menuBeats), melody(menuBpm, menuBeats);
    // Twelve chords of four beats fill the loop, and the tune's lengths also add up to 48.
    // Anything beyond that would wrap onto the opening.
    const std::vector<Chord> chords = Progression("F Dm Bb C F Am Bb C Dm Bb Gm C");
    const std::vector<Note> tune = Line(
        "A4:1 C5:1 F5:1.5 E5:0.5 D5:2 A4:1 C5:1 D5:1 F5:1 Bb4:1.5 C5:0.5 C5:3 -:1 "
        "A4:1 C5:1 F5:1 G5:1 A5:1.5 G5:0.5 E5:2 F5:1 D5:1 Bb4:1 D5:1 C5:2 E5:1 G5:1 "
        "F5:1.5 E5:0.5 D5:1 A4:1 Bb4:1 D5:1 F5:2 G5:1 F5:1 D5:1 Bb4:1 C5:2 E5:1 G4:1");
    const float beat = master.BeatSeconds();
    for (const Note& n : tune) {
        if (n.pitch < 0) continue;
        ElectricPiano(melody, melody.Sample(n.beat), n.beats * beat * 0.9f, synth::NoteHz(static_cast<float>(n.pitch)),
                      0.3f);
    }
    Echo(melody.samples(), melody.Sample(0.75f), 0.3f);
    Noise noise(101u);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const float b0 = 4.0f * static_cast<float>(bar);
        for (int note : Voicing(chords[bar], 53)) {
            Pad(master, master.Sample(b0), 4 * beat * 0.95f, synth::NoteHz(static_cast<float>(note)), 0.07f);
        }
        // Roots 0 to 11 land on MIDI 36 to 47; F, root 5, plays 41.
        const int root = chords[bar].root + 36;
        RoundBass(master, master.Sample(b0), 1.8f * beat, synth::NoteHz(static_cast<float>(root)), 0.35f);
        RoundBass(master, master.Sample(b0 + 2), 1.8f * beat, synth::NoteHz(static_cast<float>(root + 7)), 0.28f);
        Kick(master, master.Sample(b0), 0.35f);
        Kick(master, master.Sample(b0 + 2.5f), 0.2f);
        for (int e = 0; e < 8; ++e) {
            Hat(master, master.Sample(b0 + 0.5f * static_cast<float>(e)), e % 2 ? 0.05f : 0.08f, 0.012f, noise);
        }
    }
    Mix(master.samples(), melody.samples(), 1.0f);
    std::vector<float> out = std::move(master.samples());
    synth::Normalise(out, 0.45f);
    return out;
}

std::vector<float> Field() {
    Loop master(fieldBpm, fieldBeats), lead(fieldBpm, fieldBeats);
    // Each part is 32 beats long, so A, B, A fills the 96. The trailing space matters: without it
    // "B4:1" and "A4:1" would join into one token, the second note would be lost and the rest
    // would come a beat early.
    const std::string partA =
        "E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:1 G5:1 D5:0.5 G5:0.5 B5:0.5 G5:0.5 D5:1 -:1 "
        "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 F5:1.5 E5:0.5 D5:1 C5:1 "
        "E5:0.5 G5:0.5 C6:0.5 D6:0.5 E6:1 C6:1 B5:0.5 A5:0.5 G5:0.5 D5:0.5 B5:1 G5:1 "
        "A5:0.5 G5:0.5 F5:0.5 A5:0.5 C6:1 A5:1 G5:1.5 F5:0.5 D5:1 B4:1 ";
    const std::string partB =
        "A4:1 C5:0.5 E5:0.5 A5:1 E5:1 F5:0.5 E5:0.5 C5:1 A4:2 "
        "G4:0.5 C5:0.5 E5:0.5 G5:0.5 E5:1 C5:1 D5:0.5 E5:0.5 D5:0.5 B4:0.5 G4:2 "
        "E5:1 A5:0.5 B5:0.5 C6:1 B5:0.5 A5:0.5 A5:1 F5:1 C5:1 F5:1 "
        "D5:0.5 F5:0.5 A5:0.5 F5:0.5 D6:1 C6:1 B5:1 G5:1 D5:0.5 F5:0.5 G5:1 ";
    const std::vector<Note> tune = Line(partA + partB + partA);
    const std::vector<Chord> chords = Progression(
        "C G Am F C G F G "
        "Am F C G Am F Dm G "
        "C G Am F C G F G");
    const float beat = master.BeatSeconds();
    for (const Note& n : tune) {
        if (n.pitch < 0) continue;
        Lead(lead, lead.Sample(n.beat), n.beats * beat * 0.85f, synth::NoteHz(static_cast<float>(n.pitch)), 0.16f);
    }
    Echo(lead.samples(), lead.Sample(0.75f), 0.25f);
    Noise noise(211u);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const float b0 = 4.0f * static_cast<float>(bar);
        const std::array<int, 3> voicing = Voicing(chords[bar], 55);
        // Chord stabs on every off-beat.
        for (int e = 0; e < 4; ++e) {
            for (int note : voicing) {
                Stab(master, master.Sample(b0 + 0.5f + static_cast<float>(e)), synth::NoteHz(static_cast<float>(note)),
                     0.07f);
            }
        }
        // Driving eighth-note bass, jumping an octave on the off-beats.
        const int root = chords[bar].root + 36;
        // 0.4 of a beat is 0.2 s here and SawBass adds a 0.05 s tail, so a note ends just as the
        // next one starts, 0.25 s after it.
        for (int e = 0; e < 8; ++e) {
            const int pitch = root + (e % 2 ? 12 : 0);
            SawBass(master, master.Sample(b0 + 0.5f * static_cast<float>(e)), 0.4f * beat,
                    synth::NoteHz(static_cast<float>(pitch)), 0.3f);
        }
        Kick(master, master.Sample(b0), 0.55f);
        Kick(master, master.Sample(b0 + 2), 0.55f);
        if (bar % 2 == 1) Kick(master, master.Sample(b0 + 2.5f), 0.35f);
        Snare(master, master.Sample(b0 + 1), 0.3f, noise);
        Snare(master, master.Sample(b0 + 3), 0.3f, noise);
        for (int e = 0; e < 8; ++e) {
            // The open hat rings for 6 * 0.06 = 0.36 s but starts 0.25 s before the bar ends, so
            // in the last bar its tail wraps onto the top of the loop.
            const bool open = e == 7;
            Hat(master, master.Sample(b0 + 0.5f * static_cast<float>(e)), open ? 0.1f : (e % 2 ? 0.06f : 0.09f),
                open ? 0.06f : 0.015f, noise);
        }
    }
    Mix(master.samples(), lead.samples(), 1.0f);
    std::vector<float> out = std::move(master.samples());
    synth::Normalise(out, 0.45f);
    return out;
}

}  // namespace

// Renders the track anew on each call; an unknown name gives an empty vector.
std::vector<float> SoundSynth::Music(std::string_view track) {
    if (track == "Menu") return Menu();
    if (track == "Field") return Field();
    return {};
}

// Works out the length without rendering. Its names have to match those in Music. Dividing as
// floats keeps the fraction when the tempo does not divide evenly.
float SoundSynth::MusicLength(std::string_view track) {
    if (track == "Menu") return static_cast<float>(menuBeats * 60) / static_cast<float>(menuBpm);
    if (track == "Field") return static_cast<float>(fieldBeats * 60) / static_cast<float>(fieldBpm);
    return 0;
}
