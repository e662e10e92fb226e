#include "host/task.h"

#include <algorithm>

#include "host/log.h"
#include "host/object.h"
#include "host/clock.h"

namespace host {

namespace {
// Game time is summed frame by frame; a wait of 0.1 s at 60 frames a second must not slip
// by one frame because six steps of 1/60 add up to a hair under 0.1.
constexpr double kTimeTolerance = 1e-6;

std::shared_ptr<TaskRecord> SelfOf(Task::Handle h) {
    TaskRecord* r = h.promise().record;
    return r ? r->self.lock() : nullptr;
}
}  // namespace

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::Wait::NextFrame;
    p.waitFrame = Clock::frameCount();
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::Wait::Seconds;
    p.waitFrame = Clock::frameCount();
    p.wakeTime = Clock::timeAsDouble() + static_cast<double>(seconds);
}

void TaskRef::Awaiter::await_suspend(Task::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Task::Wait::Task;
    p.waitingOn = target;
    target->waiters.push_back(SelfOf(h));
}

bool Task::Awaiter::await_suspend(Task::Handle parent) {
    auto self = SelfOf(parent);
    Behaviour* owner = self ? self->owner : nullptr;
    child = Scheduler::Instance().Start(owner, std::move(task)).Record();
    if (!child || child->ended) return false;
    auto& p = parent.promise();
    p.wait = Task::Wait::Task;
    p.waitingOn = child;
    child->waiters.push_back(self);
    return true;
}

Scheduler& Scheduler::Instance() {
    static Scheduler scheduler;
    return scheduler;
}

TaskRef Scheduler::Start(Behaviour* owner, Task task) {
    if (!task.Valid()) return {};
    if (owner && !owner->sceneObject()->activeInTree()) {
        Log::Warning("a task cannot start on the inactive object \"" + owner->sceneObject()->name() + "\"");
        return {};
    }
    auto record = std::make_shared<TaskRecord>();
    record->serial = nextSerial_++;
    record->handle = task.Release();
    record->owner = owner;
    record->self = record;
    record->handle.promise().record = record.get();
    records_.push_back(record);
    Resume(record);
    return TaskRef(record);
}

void Scheduler::Resume(const std::shared_ptr<TaskRecord>& record) {
    if (record->ended || record->running) return;
    auto& promise = record->handle.promise();
    promise.wait = Task::Wait::None;
    promise.waitingOn.reset();
    record->running = true;
    record->handle.resume();
    record->running = false;
    if (promise.error) {
        std::exception_ptr error = promise.error;
        Finish(record);
        std::rethrow_exception(error);
    }
    if (record->handle.done() || record->stopRequested) Finish(record);
}

void Scheduler::Finish(const std::shared_ptr<TaskRecord>& record) {
    if (record->ended) return;
    record->ended = true;
    dirty_ = true;
    // Destroying the frame runs the destructors of the task's locals.
    auto handle = std::exchange(record->handle, {});
    if (handle) handle.destroy();
    auto waiters = std::move(record->waiters);
    for (auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || waiter->ended || waiter->stopRequested) continue;
        if (waiter->handle.promise().waitingOn != record) continue;
        Resume(waiter);
    }
}

void Scheduler::Stop(const std::shared_ptr<TaskRecord>& record) {
    if (!record || record->ended) return;
    record->stopRequested = true;
    if (!record->running) Finish(record);
}

void Scheduler::StopAllOf(const Behaviour* owner) {
    std::vector<std::shared_ptr<TaskRecord>> mine;
    for (auto& r : records_)
        if (r->owner == owner && !r->ended) {
            r->stopRequested = true;
            mine.push_back(r);
        }
    for (auto& r : mine)
        if (!r->running) Finish(r);
}

void Scheduler::ResumeDue() {
    const std::int64_t frame = Clock::frameCount();
    const double now = Clock::timeAsDouble();
    // Tasks started during this pass have run their first step already and wait for a
    // later frame, so walking the growing list by index is safe.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        std::shared_ptr<TaskRecord> r = records_[i];
        if (r->ended || r->running) continue;
        const auto& p = r->handle.promise();
        bool due = false;
        switch (p.wait) {
            case Task::Wait::None:
            case Task::Wait::NextFrame: due = frame > p.waitFrame; break;
            case Task::Wait::Seconds: due = frame > p.waitFrame && now + kTimeTolerance >= p.wakeTime; break;
            case Task::Wait::Task: due = !p.waitingOn || p.waitingOn->ended; break;
        }
        if (due) Resume(r);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!dirty_) return;
    std::erase_if(records_, [](const std::shared_ptr<TaskRecord>& r) { return r->ended; });
    dirty_ = false;
}

void Scheduler::Clear() {
    auto all = records_;
    for (auto& r : all) r->stopRequested = true;
    for (auto& r : all)
        if (!r->running) Finish(r);
    Compact();
}

}  // namespace host
