// Settings files as another program, a full disk or a player's editor might leave them: the
// store must load, set aside or leave alone every file, and whatever it loads must come back
// the same after a save and a new start.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "host/log.h"
#include "host/settings_store.h"

namespace {

using host::SettingsStore;

bool SameValues(const std::map<std::string, SettingsStore::Value, std::less<>>& a,
                const std::map<std::string, SettingsStore::Value, std::less<>>& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const float* f = std::get_if<float>(&ia->second)) {
            if (!(*f == std::get<float>(ib->second))) return false;
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::Log::SetSink([](host::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    fuzz::ClearScratch();
    const std::string path = (fuzz::ScratchDir() / "settings.json").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const SettingsStore::OpenResult opened = SettingsStore::OpenFile(path);
    fuzz::Check(opened != SettingsStore::OpenResult::Unreadable, "a regular file is always read");
    const auto loaded = SettingsStore::All();
    for (const auto& [key, value] : loaded)
        if (const float* f = std::get_if<float>(&value)) fuzz::Check(std::isfinite(*f), "floats read are finite");
    SettingsStore::GetInt("Best_Score_1");
    SettingsStore::GetFloat("music");
    fuzz::Check(SettingsStore::Save(), "the save succeeds");
    fuzz::Check(SettingsStore::OpenFile(path) == SettingsStore::OpenResult::Loaded, "what was saved reads back");
    fuzz::Check(SameValues(SettingsStore::All(), loaded), "the values read back as written");
    SettingsStore::UseMemory();
    return 0;
}
