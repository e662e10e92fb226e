#include "ui/game_settings.h"

#include <cstdint>

#include "host/application.h"
#include "host/settings_store.h"

namespace {

bool SwitchOn(const char* key) { return !host::SettingsStore::HasKey(key) || host::SettingsStore::GetInt(key) > 0; }

void Store(const char* key, bool on) {
    host::SettingsStore::SetInt(key, on ? 1 : 0);
    host::SettingsStore::Save();
}

}  // namespace

bool GameSettings::Eng() {
    // The interface asks every frame: the stored choice is looked up again only once the
    // settings may have changed.
    static bool read = false, stored = false, storedEng = false;
    static std::uint64_t readAt = 0;
    if (!read || readAt != host::SettingsStore::Revision()) {
        read = true;
        readAt = host::SettingsStore::Revision();
        stored = host::SettingsStore::HasKey(LANGUAGE_ENG);
        storedEng = stored && host::SettingsStore::GetInt(LANGUAGE_ENG) > 0;
    }
    if (stored) return storedEng;
    return host::Application::SystemLanguage() != "ru";
}

void GameSettings::SetEng(bool eng) { Store(LANGUAGE_ENG, eng); }

bool GameSettings::SoundOn() { return SwitchOn("sound"); }

void GameSettings::SetSoundOn(bool on) { Store("sound", on); }

bool GameSettings::MusicOn() { return SwitchOn("music"); }

void GameSettings::SetMusicOn(bool on) { Store("music", on); }

bool GameSettings::CalmMotion() { return host::SettingsStore::GetInt("calmMotion") > 0; }

void GameSettings::SetCalmMotion(bool on) { Store("calmMotion", on); }
