#pragma once

#include <functional>

namespace host {

// Work handed to the main thread. Services that report from elsewhere (the advert networks)
// post their notifications here; the scene runs what is due at the start of every frame, before
// any behaviour, so a handler never runs inside the call that caused it nor on another thread.
class MainThread {
public:
    // Runs `work` at the start of the next frame. Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs `work` at the start of the first frame once `seconds` of real time have passed from
    // now. Main thread only (it reads the clock).
    static void PostAfter(double seconds, std::function<void()> work);
    // Runs every piece of work that is due, in the order posted (earlier due times first).
    // Work posted while this runs waits for the next frame.
    static void RunDue();
    // Drops everything not yet run (a new world starts).
    static void Clear();
    // Pieces of work waiting.
    static int Pending();
};

}  // namespace host
