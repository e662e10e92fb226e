#pragma once

#include <cstdint>

#include "host/application.h"
#include "host/settings_store.h"

namespace host {
class Behaviour;
}

// The player's settings, kept in the settings store: the language (English or Russian), sound
// effects and music. Every read goes to the store, but for the language and calm motion, which
// are looked up again only once the store (or the system's language) may have changed.
class GameSettings {
public:
    // The settings key of the language: 1 English, 0 Russian.
    static constexpr const char* LANGUAGE_ENG = "language";

    // English? With the key stored: its value above 0. Without it: unless the device speaks Russian.
    static bool Eng() {
        if (engRead_ && engSettingsAt_ == host::SettingsStore::Revision() &&
            engLanguageAt_ == host::Application::SystemLanguageRevision())
            return eng_;
        return ReadEng();
    }
    // Stores the language and saves at once.
    static void SetEng(bool eng);
    // Wakes `sleeper` (Behaviour::WakeFrames) the next time the language may change: at any
    // change of the settings or of the system's language.
    static void WatchLanguage(host::Behaviour* sleeper);
    // Sound effects on: no key "sound", or its value above 0.
    static bool SoundOn();
    static void SetSoundOn(bool on);
    // Music on: no key "music", or its value above 0.
    static bool MusicOn();
    static void SetMusicOn(bool on);
    // Calmer motion: the hint glows steadily instead of flashing, explosions do not shake the
    // chips and score bubbles fade where they are. The game's rules and timings stay the same.
    static bool CalmMotion() {
        if (calmRead_ && calmSettingsAt_ == host::SettingsStore::Revision()) return calm_;
        return ReadCalmMotion();
    }
    static void SetCalmMotion(bool on);

private:
    static bool ReadEng();
    static bool ReadCalmMotion();
    static inline bool calmRead_ = false, calm_ = false;
    static inline std::uint64_t calmSettingsAt_ = 0;
    static inline bool engRead_ = false, eng_ = false;
    static inline std::uint64_t engSettingsAt_ = 0, engLanguageAt_ = 0;
};
