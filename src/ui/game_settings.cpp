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
    // The interface asks every frame: the stored choice and the system's language are looked
    // up again only once they may have changed.
    static bool read = false, eng = false;
    static std::uint64_t settingsAt = 0, languageAt = 0;
    if (!read || settingsAt != host::SettingsStore::Revision() ||
        languageAt != host::Application::SystemLanguageRevision()) {
        read = true;
        settingsAt = host::SettingsStore::Revision();
        languageAt = host::Application::SystemLanguageRevision();
        eng = host::SettingsStore::HasKey(LANGUAGE_ENG) ? host::SettingsStore::GetInt(LANGUAGE_ENG) > 0
                                                         : host::Application::SystemLanguage() != "ru";
    }
    return eng;
}

void GameSettings::SetEng(bool eng) { Store(LANGUAGE_ENG, eng); }

bool GameSettings::SoundOn() { return SwitchOn("sound"); }

void GameSettings::SetSoundOn(bool on) { Store("sound", on); }

bool GameSettings::MusicOn() { return SwitchOn("music"); }

void GameSettings::SetMusicOn(bool on) { Store("music", on); }

bool GameSettings::CalmMotion() { return host::SettingsStore::GetInt("calmMotion") > 0; }

void GameSettings::SetCalmMotion(bool on) { Store("calmMotion", on); }
