/*
 * Holds one level under edit together with its history, its faults and its file. The setters of
 * cells, size and settings all run through Change, which compares the profile before and after,
 * records a history step and reruns Check. Check writes the level out as text and parses that
 * again, so the faults are those of the file Save would write. Undo and Redo move whole profiles
 * between two stacks, each with a revision number that tells whether the level differs from its
 * last save. The layout and the path stay outside the history.
 */
#include "editor/level_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/level_file.h"
#include "host/data_file.h"

namespace {

constexpr int maxSize = LevelProfile::maxSize;

bool OnGrid(int x, int row) { return x >= 0 && x < maxSize && row >= 0 && row < maxSize; }

// The most steps the history keeps; the oldest go first.
constexpr std::size_t maxHistory = 1000;

// Writes `text` to `path` through a temporary file beside it: written, flushed to the disk,
// renamed over the old file, and the folder flushed, so the file is either the old or the new.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the six X's in place, so temp then holds the real name for the rename.
    // The file starts out open to its owner alone, hence the wider mode set next.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot make a temporary file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    std::size_t written = 0;
    bool ok = true;
    // One write may take only part of the text, so the loop goes on from the count already
    // written; a call interrupted by a signal is tried again.
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write or flush.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot save " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

// Sizes out of range are pulled to the nearest limit, where Resize refuses them: with a limit of
// 12, New(0, 20) gives 1 x 12.
LevelDocument LevelDocument::New(int width, int height) {
    LevelDocument document;
    document.profile_.width = std::clamp(width, 1, maxSize);
    document.profile_.height = std::clamp(height, 1, maxSize);
    document.Check();
    return document;
}

// The text is read twice: ParseLevelText takes the values, LevelLayout::Of the order of the keys.
// The path is set before Check because faults are reported under the file's name.
std::optional<LevelDocument> LevelDocument::Open(const std::filesystem::path& path, std::string& error) {
    std::string text;
    std::string why;
    if (!host::ReadDataFile(path, host::maxLevelFileBytes, text, why)) {
        error = path.string() + ": " + why;
        return std::nullopt;
    }
    const LevelFileResult result = ParseLevelText(text, path.string());
    if (!result.Ok()) {
        error = result.faults.empty() ? path.string() + ": not a level" : FormatLevelFault(result.faults.front());
        return std::nullopt;
    }
    LevelDocument document;
    document.profile_ = *result.profile;
    document.layout_ = LevelLayout::Of(text);
    // A file that does not set its number takes it from its name; written back, it still does not.
    if (std::find(document.layout_.fields.begin(), document.layout_.fields.end(), "level") ==
        document.layout_.fields.end())
        document.profile_.level = 0;
    document.path_ = path;
    document.Check();
    return document;
}

std::string LevelDocument::FileName() const { return path_.empty() ? std::string("new level") : path_.string(); }

int LevelDocument::Code(EditorLayer layer, int x, int row) const {
    if (!OnGrid(x, row)) return 0;
    const std::size_t i = LevelProfile::Index(x, row);
    switch (layer) {
        case EditorLayer::Slot: return profile_.slot[i];
        case EditorLayer::Generator: return profile_.generator[i];
        case EditorLayer::Teleport: return profile_.teleport[i];
        case EditorLayer::SugarDrop: return profile_.sugarDrop[i];
        case EditorLayer::Chip: return profile_.chip[i];
        case EditorLayer::Jelly: return profile_.jelly[i];
        case EditorLayer::Block: return profile_.block[i];
        case EditorLayer::Powerup: return profile_.powerup[i];
        case EditorLayer::WallV: return profile_.wallV[i];
        case EditorLayer::WallH: return profile_.wallH[i];
    }
    return 0;
}

int LevelDocument::EmptyCode(EditorLayer layer) { return layer == EditorLayer::Slot ? 1 : 0; }

int LevelDocument::MaxCode(EditorLayer layer) {
    switch (layer) {
        case EditorLayer::Teleport: return LevelProfile::cellCount;
        case EditorLayer::Chip: return 9;
        case EditorLayer::Jelly: return maxJellyLevel;
        case EditorLayer::Block: return 5;
        case EditorLayer::Powerup: return 3;
        default: return 1;
    }
}

// Changes the profile without a history step or a check, so it must run inside Change. Chips take
// -1 to 6 and 9, which is why 7 and 8 fail although they are below MaxCode; the other layers take
// 0 to MaxCode.
bool LevelDocument::SetCell(EditorLayer layer, int x, int row, int code) {
    if (x < 0 || row < 0 || x >= profile_.width || row >= profile_.height) return false;
    const int low = layer == EditorLayer::Chip ? -1 : 0;
    if (code < low || code > MaxCode(layer) || (layer == EditorLayer::Chip && code > 6 && code != 9)) return false;
    const std::size_t i = LevelProfile::Index(x, row);
    switch (layer) {
        case EditorLayer::Slot: profile_.slot[i] = code != 0; break;
        case EditorLayer::Generator: profile_.generator[i] = code != 0; break;
        case EditorLayer::Teleport: profile_.teleport[i] = code; break;
        case EditorLayer::SugarDrop: profile_.sugarDrop[i] = code != 0; break;
        case EditorLayer::Chip: profile_.chip[i] = code; break;
        case EditorLayer::Jelly: profile_.jelly[i] = code; break;
        case EditorLayer::Block: profile_.block[i] = code; break;
        case EditorLayer::Powerup: profile_.powerup[i] = code; break;
        case EditorLayer::WallV: profile_.wallV[i] = code != 0; break;
        case EditorLayer::WallH: profile_.wallH[i] = code != 0; break;
    }
    return true;
}

// A refused edit, or one that sets what is already there, leaves the profile equal and so keeps
// the redo steps. Inside a stroke only the first real change stores the old profile, so a drag
// over five cells is undone at once. As a template defined here, it can be called only from this
// source file.
template <typename ChangeFn>
bool LevelDocument::Change(ChangeFn&& change) {
    LevelProfile before = profile_;
    change();
    if (profile_ == before) return false;
    redo_.clear();
    if (strokeDepth_ == 0 || !strokeChanged_) {
        // The step takes the old revision before a new number is drawn. Numbers are not reused: an
        // edit takes saved revision 0 to 1, undo brings back 0 and the level is unmodified again,
        // and another edit gets 2.
        undo_.push_back({std::move(before), revision_});
        if (undo_.size() > maxHistory) undo_.erase(undo_.begin());
        revision_ = nextRevision_++;
    }
    if (strokeDepth_ > 0) strokeChanged_ = true;
    Check();
    return true;
}

bool LevelDocument::Paint(EditorLayer layer, int x, int row, int code) {
    return Change([&] { SetCell(layer, x, row, code); });
}

// The corners may come in any order, and SetCell skips the part of the rectangle that lies off the
// board.
bool LevelDocument::Fill(EditorLayer layer, int x0, int row0, int x1, int row1, int code) {
    return Change([&] {
        for (int row = std::min(row0, row1); row <= std::max(row0, row1); ++row) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) SetCell(layer, x, row, code);
        }
    });
}

bool LevelDocument::SetTeleport(int x, int row, int targetX, int targetRow) {
    if (targetX < 0 || targetRow < 0 || targetX >= profile_.width || targetRow >= profile_.height) return false;
    // Code 0 means no teleport, so targets count from 1 along rows of maxSize, whatever the
    // level's width. With 12 to a row, target (3, 2) becomes 1 + 3 + 24 = 28.
    const int code = targetX == x && targetRow == row ? 0 : 1 + targetX + maxSize * targetRow;
    return Paint(EditorLayer::Teleport, x, row, code);
}

bool LevelDocument::Resize(int width, int height) {
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) return false;
    return Change([&] {
        // The loops cover the whole storage grid, so cells cut off return to a fresh profile's
        // values and do not reappear when the board is enlarged later.
        const LevelProfile fresh;
        for (int row = 0; row < maxSize; ++row) {
            for (int x = 0; x < maxSize; ++x) {
                const std::size_t i = LevelProfile::Index(x, row);
                if (x >= width || row >= height) {
                    profile_.slot[i] = fresh.slot[i];
                    profile_.generator[i] = fresh.generator[i];
                    profile_.teleport[i] = fresh.teleport[i];
                    profile_.sugarDrop[i] = fresh.sugarDrop[i];
                    profile_.chip[i] = fresh.chip[i];
                    profile_.jelly[i] = fresh.jelly[i];
                    profile_.block[i] = fresh.block[i];
                    profile_.powerup[i] = fresh.powerup[i];
                    profile_.wallV[i] = profile_.wallH[i] = false;
                    continue;
                }
                // Walls on the new edge and teleports to cells cut off lead nowhere.
                if (x == width - 1) profile_.wallV[i] = false;
                if (row == height - 1) profile_.wallH[i] = false;
                // Reverses the coding of SetTeleport: code 28 gives column 27 % 12 = 3 and row 27
                // / 12 = 2, so a new width of 3 clears it.
                const int t = profile_.teleport[i];
                if (t > 0 && ((t - 1) % maxSize >= width || (t - 1) / maxSize >= height)) profile_.teleport[i] = 0;
            }
        }
        profile_.width = width;
        profile_.height = height;
    });
}

bool LevelDocument::SetChipCount(int count) {
    if (count < 1 || count > 6) return false;
    return Change([&] { profile_.chipCount = count; });
}

bool LevelDocument::SetTarget(FieldTarget target) {
    return Change([&] { profile_.target = target; });
}

bool LevelDocument::SetLimitation(Limitation limitation) {
    return Change([&] { profile_.limitation = limitation; });
}

bool LevelDocument::SetMoveCount(int moves) {
    if (moves < 0 || moves > 1000000) return false;
    return Change([&] { profile_.moveCount = moves; });
}

bool LevelDocument::SetDuration(int seconds) {
    if (seconds < 0 || seconds > 1000000) return false;
    return Change([&] { profile_.duraction = seconds; });
}

bool LevelDocument::SetStarScores(int first, int second, int third) {
    if (first < 1 || second < 1 || third < 1) return false;
    return Change([&] {
        profile_.firstStarScore = first;
        profile_.secondStarScore = second;
        profile_.thirdStarScore = third;
    });
}

bool LevelDocument::SetColorTarget(int colour, int count) {
    if (colour < 0 || colour >= 6 || count < 0) return false;
    return Change([&] { profile_.countOfEachTargetCount[static_cast<std::size_t>(colour)] = count; });
}

bool LevelDocument::SetSugarDropCount(int count) {
    if (count < 0) return false;
    return Change([&] { profile_.targetSugarDropsCount = count; });
}

bool LevelDocument::SetStonePortion(float portion) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(portion >= 0.0f && portion <= 1.0f)) return false;
    return Change([&] { profile_.stonePortion = portion; });
}

bool LevelDocument::SetTitle(const std::string& language, const std::string& text) {
    if (language != "en" && language != "ru") return false;
    return Change([&] { (language == "en" ? profile_.titleEn : profile_.titleRu) = text; });
}

// Strokes may nest: only the outermost begin clears the flag, so inner ones join the same step.
void LevelDocument::BeginStroke() {
    if (strokeDepth_++ == 0) strokeChanged_ = false;
}

void LevelDocument::EndStroke() {
    if (strokeDepth_ > 0) --strokeDepth_;
}

bool LevelDocument::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back({profile_, revision_});
    profile_ = std::move(undo_.back().profile);
    revision_ = undo_.back().revision;
    undo_.pop_back();
    // If a stroke is still open, its next change must store a step of its own; with the flag left
    // set it would alter the profile with nothing to undo it.
    strokeChanged_ = false;
    Check();
    return true;
}

// No trimming is needed here: a step only moves from one stack to the other, and Change empties
// the redo stack whenever it adds one, so both together stay within maxHistory.
bool LevelDocument::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back({profile_, revision_});
    profile_ = std::move(redo_.back().profile);
    revision_ = redo_.back().revision;
    redo_.pop_back();
    strokeChanged_ = false;
    Check();
    return true;
}

std::string LevelDocument::Text() const { return WriteLevelText(profile_, layout_); }

// Must run after whatever changes the profile or the path, or the lists describe an earlier state.
void LevelDocument::Check() {
    LevelFileResult result = ParseLevelText(Text(), FileName());
    faults_ = std::move(result.faults);
    warnings_ = std::move(result.warnings);
}

bool LevelDocument::Save(std::string& error, const std::filesystem::path& path) {
    const std::filesystem::path target = path.empty() ? path_ : path;
    if (target.empty()) {
        error = "the level has no file yet; give one to save it in";
        return false;
    }
    std::error_code ec;
    // Only a good file is protected: a level with faults can still go to a new path or over a file
    // that already fails the check.
    if (HasFaults() && std::filesystem::exists(target, ec) && LoadLevelFile(target).Ok()) {
        error = "the level has " + std::to_string(faults_.size()) + (faults_.size() == 1 ? " fault" : " faults") +
                "; it is not saved over the good level in " + target.string() + " (" +
                faults_.front().message + ")";
        return false;
    }
    if (!WriteAtomically(target, Text(), error)) return false;
    // The new path is adopted only once the write has succeeded, and the check runs again because
    // faults name the file.
    if (path_ != target) {
        path_ = target;
        Check();
    }
    savedRevision_ = revision_;
    return true;
}
