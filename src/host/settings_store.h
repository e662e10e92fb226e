#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace host {

// The player's persistent settings: int, float and string values by key.
// Backed by a JSON file in the data folder, or kept in memory (tests, tools).
//
// Several copies of the game may share one data folder, and any of them may be killed at any
// moment: a save locks the folder, reads what is on disk, lays this copy's own changes over it
// and writes the result through a temporary file of its own that is renamed into place, so
// neither copy loses the other's progress and the file is always whole. Each save also keeps
// a backup; a file found corrupt is kept aside and the backup is brought back.
class SettingsStore {
public:
    enum class OpenResult { Loaded, Created, CorruptKeptAside, RestoredFromBackup, Unreadable };

    // Uses `path` as the backing file and loads it. A missing file starts empty. A corrupt one
    // is moved aside (its name gets ".corrupt", then a number if that exists) and reported
    // once; the last good copy is then loaded from the backup when there is one, otherwise the
    // game starts with defaults. A path that cannot be read, or is no regular file, is left as
    // it is and the values live in memory only.
    static OpenResult OpenFile(const std::string& path);
    // No file: values live in memory only, and Save does nothing.
    static void UseMemory();
    static const std::string& Path();
    // The backup a save keeps beside `path`.
    static std::string BackupPath(const std::string& path);

    // A value stored in another numeric form reads as its number: an int key holding 5000.0 or
    // "5000" gives 5000 (rounded, and held within int).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    // A value that is not finite cannot be written to the file: it is refused (and logged), the
    // key keeps what it had.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the values: under the folder's lock, the file as another copy may have left it,
    // with every key this copy set or deleted since its last save laid over it; afterwards this
    // copy holds that merged state. Atomic: a temporary file of this save alone in the same
    // folder, flushed to disk, renamed over the old one. Returns false (and logs) on failure;
    // the old file is then untouched.
    static bool Save();

    // Runs `change` on the values as they stand on disk, under the folder's lock, then saves:
    // for a change that depends on the old value ("keep the better score") when another copy
    // may be saving at the same time. In memory it simply runs `change`.
    static bool Update(const std::function<void()>& change);

    using Value = std::variant<int, float, std::string>;
    static const std::map<std::string, Value, std::less<>>& All();

    // Raised by everything that may change a value (sets, deletions, opening, saving, which
    // merges what other copies wrote): an answer read at the same count still holds.
    static std::uint64_t Revision() { return revision_; }
    // Called at every raise of Revision(), before the change is done (one listener; nullptr
    // for none): for whoever must hear of it without asking every frame.
    static void SetRevisionListener(void (*listener)()) { revisionListener_ = listener; }

private:
    static void RaiseRevision() {
        ++revision_;
        if (revisionListener_) revisionListener_();
    }
    static inline void (*revisionListener_)() = nullptr;
    static std::map<std::string, Value, std::less<>>& Values();
    static inline std::uint64_t revision_ = 0;
};

}  // namespace host
