/*
 * Turns a running play into replay lines. Begin writes the header and hooks into the input, so
 * each change fed becomes a line by itself; the caller then brackets every frame with Step and
 * AfterFrame. The replay depends on this order of input, step, then level and check.
 */
#include "tools/replay_recorder.h"

#include <nlohmann/json.hpp>

#include "core/level_profile.h"
#include "game/level_files.h"
#include "host/clock.h"
#include "host/input.h"
#include "tools/replay_state.h"
#include "tools/run_dump.h"

namespace {

// A check line every this many frames (a second at 60 frames a second).
constexpr std::int64_t checkEvery = 60;

}  // namespace

ReplayRecorder::~ReplayRecorder() { End(); }

bool ReplayRecorder::Open(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    return true;
}

void ReplayRecorder::Begin(const Replay& header, std::filesystem::path assets) {
    assets_ = std::move(assets);
    out_ << FormatReplayHeader(header);
    recording_ = true;
    host::Input::SetFeedListener([this](const host::InputChange& change) {
        ReplayEntry e;
        e.kind = ReplayEntry::Kind::Input;
        e.input = change;
        Write(e);
    });
    // A level that is already current gets its line before the first step.
    NoteLevel();
    out_.flush();
    ok_ = ok_ && out_.good();
}

void ReplayRecorder::Step(double seconds) {
    if (!recording_) return;
    ReplayEntry e;
    e.kind = ReplayEntry::Kind::Step;
    e.seconds = seconds;
    Write(e);
}

void ReplayRecorder::AfterFrame() {
    if (!recording_) return;
    NoteLevel();
    // Checks fall on frames 60, 120, 180 and so on, counted by the host clock.
    if (host::Clock::frameCount() % checkEvery == 0) {
        ReplayEntry e;
        e.kind = ReplayEntry::Kind::Check;
        e.check = CurrentReplayCheck();
        Write(e);
    }
    out_.flush();
    ok_ = ok_ && out_.good();
}

bool ReplayRecorder::End() {
    if (!recording_) return ok_;
    // From here Write drops everything, so the dump and end lines below go straight to the stream.
    recording_ = false;
    host::Input::SetFeedListener({});
    ReplayEntry dump;
    dump.kind = ReplayEntry::Kind::Dump;
    dump.dump = RunDump().dump();
    out_ << FormatReplayEntry(dump);
    ReplayEntry e;
    e.kind = ReplayEntry::Kind::End;
    e.frames = host::Clock::frameCount();
    out_ << FormatReplayEntry(e);
    out_.close();
    // Closing flushes what is still buffered, so a full disk may show only now.
    ok_ = ok_ && !out_.fail();
    return ok_;
}

void ReplayRecorder::Write(const ReplayEntry& entry) {
    if (recording_) out_ << FormatReplayEntry(entry);
}

void ReplayRecorder::NoteLevel() {
    const LevelProfile* current = LevelProfile::main.get();
    // Compares the profile object, not its number: a new profile of the same level gets a line
    // again.
    if (current == level_) return;
    level_ = current;
    if (!current || current->level < 1) return;
    ReplayEntry e;
    e.kind = ReplayEntry::Kind::Level;
    e.level = current->level;
    // A level file that cannot be read now is still named, so the replay refuses to guess.
    e.levelHash = LevelFileHash(LevelFilePath(assets_, current->level)).value_or("unreadable");
    Write(e);
}
