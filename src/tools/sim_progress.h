#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>

// The progress line of `chipfall sim` at a terminal: one line on stderr, redrawn in place as
// plays finish (at most ten times a second, and once more at the end), with the plays done,
// the share, the plays a second and the time left. Off when stderr is not a terminal, so logs
// of batch runs stay clean.
class SimProgress {
public:
    SimProgress(std::ostream& err, bool on, std::size_t total);

    // One more play finished.
    void Played();
    // Ends the line (leaves it showing the final count).
    void Finish();

private:
    void Draw();

    std::ostream& err_;
    bool on_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool drawn_ = false;
    std::size_t drawnDone_ = 0;  // the count the line shows
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};
