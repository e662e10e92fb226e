#pragma once

#include <string_view>
#include <vector>

// The game's synthesiser: every effect and both music tracks are made here from code, the same
// samples on every run, as mono samples (-1..1) at `rate`.
class SoundSynth {
public:
    static constexpr int rate = 44100;

    // Effect `name` (an effect name, or a pool clip name such as "block crash"), variant
    // `variant` counted from 0, exactly `seconds` long; empty for a name it does not know.
    static std::vector<float> Effect(std::string_view name, int variant, float seconds);

    // The looping track "Menu" or "Field": its last sample runs on into its first; empty for
    // other names.
    static std::vector<float> Music(std::string_view track);
    // The length of a track in seconds (0 for other names).
    static float MusicLength(std::string_view track);
};
