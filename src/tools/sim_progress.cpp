/*
 * Keeps a one-line status on a terminal from a play count and the time since construction. Played
 * counts and may draw, Finish ends the line, and both rely on what Draw last recorded as shown.
 */
#include "tools/sim_progress.h"

#include <cstdio>
#include <ostream>

SimProgress::SimProgress(std::ostream& err, bool on, std::size_t total)
    : err_(err), on_(on), total_(total), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

void SimProgress::Played() {
    ++done_;
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first play and the last are drawn at once; in between, a play that finishes within 100
    // ms of the last draw is only counted.
    if (done_ < total_ && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    Draw();
}

void SimProgress::Finish() {
    if (!on_ || !drawn_) return;
    // A run that stops early may have plays counted but not drawn, so the line is brought up to
    // date first.
    if (drawnDone_ != done_) Draw();
    err_ << "\n";
    err_.flush();
}

void SimProgress::Draw() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
    const double share = total_ > 0 ? 100.0 * static_cast<double>(done_) / static_cast<double>(total_) : 100.0;
    char line[160];
    if (rate > 0 && done_ < total_) {
        const double left = static_cast<double>(total_ - done_) / rate;
        std::snprintf(line, sizeof line, "chipfall sim: %zu of %zu plays (%.0f%%), %.1f plays/s, about %.0f s left",
                      done_, total_, share, rate, left);
    } else {
        std::snprintf(line, sizeof line, "chipfall sim: %zu of %zu plays (%.0f%%) in %.1f s", done_, total_, share,
                      seconds);
    }
    // Back to the line's start and clear it: a shorter line leaves nothing of the longer one.
    err_ << "\r\x1b[K" << line;
    err_.flush();
    drawn_ = true;
    drawnDone_ = done_;
}
