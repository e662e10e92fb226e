#pragma once

// The player's settings, kept in the settings store: the language (English or Russian), sound
// effects and music. Nothing is cached: every read goes to the store.
class GameSettings {
public:
    // The settings key of the language: 1 English, 0 Russian.
    static constexpr const char* LANGUAGE_ENG = "language";

    // English? With the key stored: its value above 0. Without it: unless the device speaks Russian.
    static bool Eng();
    // Stores the language and saves at once.
    static void SetEng(bool eng);
    // Sound effects on: no key "sound", or its value above 0.
    static bool SoundOn();
    static void SetSoundOn(bool on);
    // Music on: no key "music", or its value above 0.
    static bool MusicOn();
    static void SetMusicOn(bool on);
    // Calmer motion: the hint glows steadily instead of flashing, explosions do not shake the
    // chips and score bubbles fade where they are. The game's rules and timings stay the same.
    static bool CalmMotion();
    static void SetCalmMotion(bool on);
};
