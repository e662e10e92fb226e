#include "host/main_thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/clock.h"

namespace host {

namespace {

struct Posted {
    double due = 0;          // real time; 0 for the next frame
    std::uint64_t order = 0; // ties go in posting order
    std::function<void()> work;
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Posted>& Queue() {
    static std::vector<Posted> q;
    return q;
}

std::uint64_t nextOrder = 0;

// Whether anything waits in the queue, and the earliest due time among what waits (0 when
// something is due at the next frame): set under the lock, read without it at every frame, so
// that a frame with nothing due looks at two numbers only. A post from another thread that
// the look misses is run at the frame after.
std::atomic<bool> waiting{false};
std::atomic<double> earliestDue{0};

void NoteQueued(double due) {  // under the lock
    if (!waiting.load(std::memory_order_relaxed) || due < earliestDue.load(std::memory_order_relaxed))
        earliestDue.store(due, std::memory_order_relaxed);
    waiting.store(true, std::memory_order_release);
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(Lock());
    Queue().push_back({0, nextOrder++, std::move(work)});
    NoteQueued(0);
}

void MainThread::PostAfter(double seconds, std::function<void()> work) {
    const double due = Clock::realTime() + std::max(0.0, seconds);
    std::lock_guard<std::mutex> hold(Lock());
    Queue().push_back({due, nextOrder++, std::move(work)});
    NoteQueued(due);
}

void MainThread::RunDue() {
    if (!waiting.load(std::memory_order_acquire)) return;
    const double now = Clock::realTime();
    if (earliestDue.load(std::memory_order_relaxed) > now) return;
    std::vector<Posted> due;
    {
        std::lock_guard<std::mutex> hold(Lock());
        auto& q = Queue();
        auto split = std::stable_partition(q.begin(), q.end(), [now](const Posted& p) { return p.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(q.end()));
        q.erase(split, q.end());
        waiting.store(!q.empty(), std::memory_order_relaxed);
        double earliest = 0;
        for (std::size_t k = 0; k < q.size(); ++k)
            if (k == 0 || q[k].due < earliest) earliest = q[k].due;
        earliestDue.store(earliest, std::memory_order_relaxed);
    }
    std::stable_sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Posted& p : due)
        if (p.work) p.work();
}

void MainThread::Clear() {
    std::vector<Posted> dropped;
    {
        std::lock_guard<std::mutex> hold(Lock());
        dropped.swap(Queue());
        waiting.store(false, std::memory_order_relaxed);
        earliestDue.store(0, std::memory_order_relaxed);
    }
}

int MainThread::Pending() {
    std::lock_guard<std::mutex> hold(Lock());
    return static_cast<int>(Queue().size());
}

}  // namespace host
