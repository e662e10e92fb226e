/*
 * Reads and writes the player's switches in the settings store and wakes sleeping behaviours when
 * the language may have changed. The cached getters in the header call ReadEng and ReadCalmMotion
 * once a revision has moved, and these note the new revisions beside the value.
 */
#include "ui/game_settings.h"

#include <cstdint>
#include <vector>

#include "host/application.h"
#include "host/object.h"
#include "host/settings_store.h"

namespace {

std::vector<host::Ref<host::Behaviour>>& LanguageWatchers() {
    static std::vector<host::Ref<host::Behaviour>> watchers;
    return watchers;
}

// Waking only flips the sleepers' flags: none of them can watch again meanwhile.
void WakeLanguageWatchers() {
    auto& watchers = LanguageWatchers();
    for (const host::Ref<host::Behaviour>& w : watchers)
        if (host::Behaviour* b = w.Get()) b->WakeFrames();
    // Each watcher is woken once: to hear of the next change it must call WatchLanguage again.
    watchers.clear();
}

// A key that was never stored counts as on, so sound and music start enabled.
bool SwitchOn(const char* key) { return !host::SettingsStore::HasKey(key) || host::SettingsStore::GetInt(key) > 0; }

void Store(const char* key, bool on) {
    host::SettingsStore::SetInt(key, on ? 1 : 0);
    host::SettingsStore::Save();
}

}  // namespace

bool GameSettings::ReadEng() {
    engRead_ = true;
    // The revisions are noted before the value is read, so a change in between causes another
    // lookup, not a stale value.
    engSettingsAt_ = host::SettingsStore::Revision();
    engLanguageAt_ = host::Application::SystemLanguageRevision();
    eng_ = host::SettingsStore::HasKey(LANGUAGE_ENG) ? host::SettingsStore::GetInt(LANGUAGE_ENG) > 0
                                                      : host::Application::SystemLanguage() != "ru";
    return eng_;
}

void GameSettings::SetEng(bool eng) { Store(LANGUAGE_ENG, eng); }

void GameSettings::WatchLanguage(host::Behaviour* sleeper) {
    host::SettingsStore::SetRevisionListener(&WakeLanguageWatchers);
    host::Application::SetSystemLanguageListener(&WakeLanguageWatchers);
    auto& watchers = LanguageWatchers();
    // Drops behaviours that are gone, since otherwise the list empties only when a change arrives.
    std::erase_if(watchers, [](const host::Ref<host::Behaviour>& w) { return !w.Get(); });
    for (const host::Ref<host::Behaviour>& w : watchers)
        if (w.Get() == sleeper) return;
    watchers.emplace_back(sleeper);
}

bool GameSettings::SoundOn() { return SwitchOn("sound"); }

void GameSettings::SetSoundOn(bool on) { Store("sound", on); }

bool GameSettings::MusicOn() { return SwitchOn("music"); }

void GameSettings::SetMusicOn(bool on) { Store("music", on); }

bool GameSettings::ReadCalmMotion() {
    calmRead_ = true;
    calmSettingsAt_ = host::SettingsStore::Revision();
    calm_ = host::SettingsStore::GetInt("calmMotion") > 0;
    return calm_;
}

void GameSettings::SetCalmMotion(bool on) { Store("calmMotion", on); }
