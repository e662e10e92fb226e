/*
 * Holds the settings in one map in memory, next to a record of what changed since the last save.
 * Getters read the map; setters and deletions alter both. Save and Update go through Commit, which
 * locks, reads the file again, lays the recorded changes over it and writes the result to the file
 * and then to its backup, so several copies of the game can save without undoing each other's
 * work. OpenFile or UseMemory comes first, as each empties the map and the record.
 */
#include "host/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "host/data_file.h"
#include "host/log.h"

namespace host {

namespace {
constexpr int kFormatVersion = 1;

using ValueMap = std::map<std::string, SettingsStore::Value, std::less<>>;

// An empty path means the settings live in memory only; Commit then writes nothing and reports
// success.
std::string& FilePath() {
    static std::string path;
    return path;
}

// The keys this copy set (a value) or deleted (none) since it last saved, and whether it
// deleted everything first: what a save lays over the file on disk.
struct Changes {
    std::map<std::string, std::optional<SettingsStore::Value>, std::less<>> keys;
    bool clearedAll = false;

    void Forget() {
        keys.clear();
        clearedAll = false;
    }
};

Changes& Pending() {
    static Changes changes;
    return changes;
}

// Opens the path anew just to flush it, which also works for a folder when the flags ask for one.
bool FsyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A bare file name has no parent, so the current folder stands in.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : ".";
}

// Picks the first free name, .corrupt, then .corrupt.1, .corrupt.2 and so on, so files kept
// earlier are not overwritten.
std::string AsideName(const std::string& path) {
    std::string candidate = path + ".corrupt";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}

// The temporary files of saves are named after the file with this mark and six random letters.
constexpr std::string_view kTempMark = ".tmp-";

// Holds the data folder's lock file locked for as long as it lives. The lock is advisory and
// shared by every copy of the game that saves into the folder; the kernel lets it go when the
// process dies, so a killed copy never leaves the folder locked.
class FolderLock {
public:
    explicit FolderLock(const std::string& path) {
        // A file of its own is locked because each save replaces the settings file by a rename; a
        // lock on that file would stay with the replaced one.
        const std::string lockPath = path + ".lock";
        // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and
        // holding the lock on.
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        // Waits as long as another copy holds the lock; a signal only restarts the wait.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Removes what saves killed half-way left behind. Only called with the folder locked, when no
// save of any copy is under way.
void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The prefix and exact length confine this to names of the form mkstemp makes. The
        // backup's temporaries begin differently, which is why OpenFile calls this once for each
        // path.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// Converting a double beyond the range of float is undefined, so the limits are tested before the
// cast.
float ClampToFloat(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// Rounds to the nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The limits come
// first, so the rounded value fits an int.
int ClampToInt(long double v) {
    if (v >= static_cast<long double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<long double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(static_cast<double>(v)));
}

// A whole string that is one finite number ("5000", "5000.0", "-1e3").
std::optional<double> NumberText(std::string_view s) {
    double v = 0;
    const char* end = s.data() + s.size();
    // from_chars ignores the locale and takes neither leading spaces nor a plus sign. The end test
    // refuses "12px", and the finite test refuses "inf" and "nan", which it would parse.
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> AsNumber(const SettingsStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return std::isfinite(*f) ? std::optional<double>(*f) : std::nullopt;
    return NumberText(std::get<std::string>(v));
}

// The difference matters to OpenFile: a corrupt file is moved aside and replaced, an unreadable
// one is left untouched.
enum class ReadKind { Missing, Loaded, Corrupt, Unreadable };

// Reads a settings file into `values`. `problem` says why a file is corrupt or unreadable;
// `notes` lists values that had to be brought into range.
ReadKind ReadStoreFile(const std::string& path, ValueMap& values, std::string& problem, std::string& notes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before `ec`, because a missing path can set an error as well.
    if (status.type() == std::filesystem::file_type::not_found) return ReadKind::Missing;
    if (ec) {
        problem = ec.message();
        return ReadKind::Unreadable;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        problem = "it is not a regular file";
        return ReadKind::Unreadable;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // An oversized file counts as corrupt without being read. If the size cannot be found, the
    // read below decides.
    if (!ec && size > maxSettingsFileBytes) {
        problem = "it is larger than any settings file the game writes";
        return ReadKind::Corrupt;
    }
    std::string text;
    if (!ReadDataFile(path, maxSettingsFileBytes, text, problem)) return ReadKind::Unreadable;

    nlohmann::json doc;
    JsonProblem json;
    if (!ParseJsonText(text, doc, json)) {
        problem = json.message;
        if (json.line > 0) problem += " (line " + std::to_string(json.line) + ")";
        return ReadKind::Corrupt;
    }
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        problem = "it has no \"values\" object";
        return ReadKind::Corrupt;
    }
    // Filled separately and moved out only at the end, so a corrupt file leaves the caller's map
    // as it was.
    ValueMap read;
    auto note = [&notes](const std::string& key, const std::string& what) {
        if (!notes.empty()) notes += "; ";
        notes += "\"" + PrintableText(key.substr(0, 80)) + "\" " + what;
    };
    auto readFloat = [&](const std::string& key, const nlohmann::json& v) {
        const double d = v.get<double>();
        const float f = ClampToFloat(d);
        // Only overflow is reported; the ordinary rounding of a value such as 0.1 passes silently.
        if (static_cast<double>(f) != d && std::fabs(d) > FLT_MAX) note(key, "is beyond the range of a float");
        return f;
    };
    for (const auto& [key, v] : doc["values"].items()) {
        // Must come before the signed case, as is_number_integer is true for unsigned numbers too
        // and a huge one would not fit a long long. 3000000000 is read as 2147483647, with a note.
        if (v.is_number_unsigned()) {
            const auto u = v.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) note(key, "is beyond the range of an int");
            read[key] = u > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(u);
        } else if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            if (i < INT_MIN || i > INT_MAX) note(key, "is beyond the range of an int");
            read[key] = i < INT_MIN ? INT_MIN : i > INT_MAX ? INT_MAX : static_cast<int>(i);
        } else if (v.is_number_float()) {
            read[key] = readFloat(key, v);
        } else if (v.is_string()) {
            read[key] = v.get<std::string>();
        } else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number()) {
            // The tagged form that StoreText writes for floats.
            read[key] = readFloat(key, v["float"]);
        } else {
            // One value of another type, such as true or a list, makes the whole file corrupt;
            // nothing is skipped.
            problem = "the value of \"" + PrintableText(key.substr(0, 80)) + "\" is neither a number nor a string";
            return ReadKind::Corrupt;
        }
    }
    values = std::move(read);
    return ReadKind::Loaded;
}

std::string StoreText(const ValueMap& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (auto* i = std::get_if<int>(&v)) out[key] = *i;
        // Floats are tagged so that 2.0 reads back as a float, not an int. Only finite floats
        // are ever stored.
        else if (auto* f = std::get_if<float>(&v)) out[key] = nlohmann::json{{"float", *f}};
        else out[key] = std::get<std::string>(v);
    }
    const nlohmann::json doc = {{"version", kFormatVersion}, {"values", out}};
    // Keys and strings may hold any bytes; a byte that is not UTF-8 is replaced, not fatal.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Writes `text` to `path` through a temporary file of this write alone, flushed, renamed into
// place, then the folder flushed. `error` says what failed.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file sits beside the target because a rename is atomic only within one file
    // system.
    std::string temp = path + std::string(kTempMark) + "XXXXXX";
    // Replaces the X letters in `temp`, which afterwards names the real file. mkstemp opens it for
    // the owner alone, hence the wider mode set next.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot make a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take only part of the text; the loop goes on from where it stopped.
        written += static_cast<std::size_t>(n);
    }
    // The contents are flushed before the rename; otherwise a crash could leave the final name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression, so it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    // Readers see either the old file or the whole new one, and a failure here leaves the old file
    // in place.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot save " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself last through a power cut. The result is ignored, since the new file
    // is already in place.
    FsyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
    return true;
}

// The values to lay this copy's changes over: the file as it is now, else its backup, else
// what this copy holds.
ValueMap DiskBase(const std::string& path, const ValueMap& own) {
    ValueMap disk;
    std::string problem;
    std::string notes;
    // The disk is preferred to this copy's map because another copy may have saved since it was
    // read.
    if (ReadStoreFile(path, disk, problem, notes) == ReadKind::Loaded) return disk;
    if (ReadStoreFile(SettingsStore::BackupPath(path), disk, problem, notes) == ReadKind::Loaded) return disk;
    return own;
}

ValueMap Merged(ValueMap base, const Changes& changes) {
    // Clearing comes first, so keys set after a DeleteAll survive. With {a: 1, b: 2} on disk,
    // setting a to 5 and deleting b gives {a: 5}.
    if (changes.clearedAll) base.clear();
    for (const auto& [key, value] : changes.keys) {
        if (value) base[key] = *value;
        else if (auto it = base.find(key); it != base.end()) base.erase(it);
    }
    return base;
}

// Merges with the disk, runs `change`, writes the file and its backup, all under the lock.
bool Commit(ValueMap& values, const std::function<void()>* change) {
    const std::string& path = FilePath();
    if (path.empty()) {
        if (change) (*change)();
        Pending().Forget();
        return true;
    }
    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not looked at; if the folder is missing, taking the lock fails next and is
    // reported.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    FolderLock lock(path);
    if (!lock.Held()) {
        Log::Error("cannot lock the settings folder for " + path + ": " + lock.Error() + "; nothing was saved");
        // The change still takes effect in memory and stays recorded, so a later save can write
        // it.
        if (change) (*change)();
        return false;
    }
    const Changes before = Pending();
    // From here the map also holds what other copies saved, and that is what `change` sees.
    values = Merged(DiskBase(path, values), before);
    Pending().Forget();
    // Runs under the lock, so two copies that each raise a counter of 4 end at 6. It must not call
    // Save or Update with a file open: the second flock, on its own descriptor, would wait for
    // this one forever.
    if (change) (*change)();
    const std::string text = StoreText(values);
    std::string error;
    if (!WriteAtomically(path, text, error)) {
        Log::Error(error);
        // Keep every change for the next save, which merges them again.
        Changes& pending = Pending();
        Changes kept = before;
        // Changes made by `change` are newer and win over those recorded before it.
        for (auto& [key, value] : pending.keys) kept.keys[key] = value;
        // If `change` deleted everything, the earlier record no longer counts and only the new one
        // is kept.
        if (pending.clearedAll) kept = pending;
        pending = std::move(kept);
        return false;
    }
    Pending().Forget();
    // The backup is written only after the main file is complete, so a crash leaves at least one
    // of them whole. Its failure does not fail the save.
    if (!WriteAtomically(SettingsStore::BackupPath(path), text, error)) Log::Warning("the settings backup: " + error);
    return true;
}

}  // namespace

std::map<std::string, SettingsStore::Value, std::less<>>& SettingsStore::Values() {
    static std::map<std::string, Value, std::less<>> values;
    return values;
}

// This is the live map and not a copy, so later changes show through the reference.
const std::map<std::string, SettingsStore::Value, std::less<>>& SettingsStore::All() { return Values(); }

const std::string& SettingsStore::Path() { return FilePath(); }

std::string SettingsStore::BackupPath(const std::string& path) { return path + ".backup"; }

// Changes not yet saved are dropped, and later saves succeed without touching a file.
void SettingsStore::UseMemory() {
    RaiseRevision();
    FilePath().clear();
    Values().clear();
    Pending().Forget();
}

// Loads the file and settles what happens when that fails. The lock is held until it returns, so
// moving a corrupt file aside and restoring the backup cannot mix with another copy's save.
SettingsStore::OpenResult SettingsStore::OpenFile(const std::string& path) {
    RaiseRevision();
    FilePath() = path;
    Values().clear();
    Pending().Forget();
    std::error_code ec;
    // A copy saving right now finishes first. Without a folder (or a lock) there is nothing to
    // wait for or clean up.
    const FolderLock lock(path);
    if (lock.Held()) {
        RemoveStaleTemporaries(path);
        RemoveStaleTemporaries(BackupPath(path));
    }

    std::string problem;
    std::string notes;
    ValueMap read;
    const ReadKind kind = ReadStoreFile(path, read, problem, notes);
    if (!notes.empty()) Log::Warning("the settings file " + path + ": " + notes + "; read as the nearest value");
    switch (kind) {
        case ReadKind::Missing:
            // Nothing is written yet; the path stays set, so the first save creates the file.
            return OpenResult::Created;
        case ReadKind::Loaded:
            Values() = std::move(read);
            return OpenResult::Loaded;
        case ReadKind::Unreadable:
            Log::Warning("cannot read the settings file " + path + ": " + problem +
                         "; playing with defaults, and the file is left as it is");
            FilePath().clear();  // never overwrite what we could not read
            return OpenResult::Unreadable;
        case ReadKind::Corrupt:
            break;
    }
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("the settings file " + path + " is corrupt (" + problem + ") and could not be moved aside: " +
                   ec.message() + "; playing with defaults, and the file is left as it is");
        // With the path cleared, later saves stay in memory and the file is not replaced.
        FilePath().clear();
        return OpenResult::Unreadable;
    }
    ValueMap backup;
    std::string backupProblem;
    std::string backupNotes;
    if (ReadStoreFile(BackupPath(path), backup, backupProblem, backupNotes) == ReadKind::Loaded) {
        Values() = std::move(backup);
        std::string error;
        // Only the main file is written, as the backup already holds these values. If this fails,
        // the values are still in memory and the next save tries again.
        if (!WriteAtomically(path, StoreText(Values()), error)) Log::Error(error);
        Log::Warning("the settings file " + path + " is corrupt (" + problem + "); it was kept as " + aside +
                     " and the last good copy was restored from " + BackupPath(path));
        return OpenResult::RestoredFromBackup;
    }
    Log::Warning("the settings file " + path + " is corrupt (" + problem + "); it was kept as " + aside +
                 " and the game starts with default settings");
    // The path is kept, so the next save writes a fresh file under the original name.
    return OpenResult::CorruptKeptAside;
}

// Converts what it can: a float of 2.5 gives 3 and the string "5000.0" gives 5000, while "abc"
// gives the default.
int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    const std::optional<double> n = AsNumber(it->second);
    return n ? ClampToInt(*n) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    const std::optional<double> n = AsNumber(it->second);
    return n ? ClampToFloat(*n) : defaultValue;
}

// Numbers are not turned into text; a key holding one gives the default.
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    RaiseRevision();
    Values()[std::string(key)] = value;
    // The record is what reaches the disk: Commit rebuilds the map from the file, so a value set
    // only in the map could be lost at the next save.
    Pending().keys[std::string(key)] = Value(value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // StoreText relies on this, since JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        Log::Warning("the setting \"" + PrintableText(key) + "\" cannot hold " + std::to_string(value) +
                     ", which is not finite; it keeps its value");
        return;
    }
    RaiseRevision();
    Values()[std::string(key)] = value;
    Pending().keys[std::string(key)] = Value(value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    RaiseRevision();
    Values()[std::string(key)] = std::string(value);
    Pending().keys[std::string(key)] = Value(std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) { return Values().find(key) != Values().end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    RaiseRevision();
    auto it = Values().find(key);
    if (it != Values().end()) Values().erase(it);
    // Recorded even if the key is not in this map, because another copy may have written it to the
    // file.
    Pending().keys[std::string(key)] = std::nullopt;
}

void SettingsStore::DeleteAll() {
    RaiseRevision();
    Values().clear();
    Pending().Forget();
    // Set after Forget, which resets it. The earlier changes can go, as the deletion covers them.
    Pending().clearedAll = true;
}

bool SettingsStore::Save() {
    RaiseRevision();
    const bool saved = Commit(Values(), nullptr);
    // Raised again because Commit may have brought in values saved by other copies.
    RaiseRevision();
    return saved;
}

// For changes that depend on the current value: `change` runs between reading the file and writing
// it. It runs once even when nothing can be saved, so false does not mean it was skipped.
bool SettingsStore::Update(const std::function<void()>& change) {
    RaiseRevision();
    const bool saved = Commit(Values(), &change);
    RaiseRevision();
    return saved;
}

}  // namespace host
