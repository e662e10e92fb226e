#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tools/replay_file.h"

class LevelProfile;

// Records a play in the window as a replay: every input change the window feeds, every
// frame's real duration, the levels that become current (with their files' hashes), and a
// check of where the play stands every second, and the final state. Each frame's lines are written and flushed
// when the frame is done, so a play that ends abruptly still leaves what it played.
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates `file`; false with a reason when it cannot be written.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Writes the header and starts listening to the input; level files are found in `assets`.
    void Begin(const Replay& header, std::filesystem::path assets);
    // A frame of `seconds` is about to run (after its input was fed).
    void Step(double seconds);
    // The frame has run.
    void AfterFrame();
    // Writes the final state (a dump line) and the end line and stops listening; false when
    // some of the recording could not be written. Call it before the scene goes. Called
    // again, it does nothing.
    bool End();

private:
    void Write(const ReplayEntry& entry);
    void NoteLevel();

    std::filesystem::path file_;
    std::ofstream out_;
    std::filesystem::path assets_;
    bool recording_ = false;
    bool ok_ = true;
    const LevelProfile* level_ = nullptr;
};
