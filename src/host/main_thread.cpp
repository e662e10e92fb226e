#include "host/main_thread.h"

#include <algorithm>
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

}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(Lock());
    Queue().push_back({0, nextOrder++, std::move(work)});
}

void MainThread::PostAfter(double seconds, std::function<void()> work) {
    const double due = Clock::realTime() + std::max(0.0, seconds);
    std::lock_guard<std::mutex> hold(Lock());
    Queue().push_back({due, nextOrder++, std::move(work)});
}

void MainThread::RunDue() {
    const double now = Clock::realTime();
    std::vector<Posted> due;
    {
        std::lock_guard<std::mutex> hold(Lock());
        auto& q = Queue();
        auto split = std::stable_partition(q.begin(), q.end(), [now](const Posted& p) { return p.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(q.end()));
        q.erase(split, q.end());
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
    }
}

int MainThread::Pending() {
    std::lock_guard<std::mutex> hold(Lock());
    return static_cast<int>(Queue().size());
}

}  // namespace host
