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

void WaitWhile::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::Wait::While;
    p.waitFrame = Clock::frameCount();
    p.holds = holds;
    p.holdsOn = on;
    p.wakes = wakes;
}

void EachFrameWhile::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::Wait::While;
    p.waitFrame = Clock::frameCount();
    p.holds = nullptr;
    p.steps = step;
    p.stepsOn = on;
    p.wakes = nullptr;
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

namespace {
Task HoldOn(std::function<bool()> condition, float delay, float held) {
    while (!(held > delay)) {
        if (condition()) held += Clock::realFrameTime();
        else held = 0;
        co_await NextFrame{};
    }
}
}  // namespace

Task WaitHeld::ToTask() && { return HoldOn(std::move(condition), delay, 0); }

bool WaitHeld::await_suspend(Task::Handle h) { return Scheduler::Instance().BeginHeld(h, *this); }

bool WaitHeld::Step() {
    if (held > delay) return true;
    if (condition()) held += Clock::realFrameTime();
    else held = 0;
    return false;
}

bool Scheduler::BeginHeld(Task::Handle h, WaitHeld& wait) {
    auto& p = h.promise();
    TaskRecord* parent = p.record;
    if (walkEveryTask_ || !parent) {
        // As a task of its own, awaited like any other.
        auto self = SelfOf(h);
        wait.child = Start(self ? self->owner : nullptr, std::move(wait).ToTask()).Record();
        if (!wait.child || wait.child->ended) return false;
        p.wait = Task::Wait::Task;
        p.waitingOn = wait.child;
        wait.child->waiters.push_back(self);
        return true;
    }
    Behaviour* owner = parent->owner;
    if (owner && !owner->sceneObject()->activeInTree()) {
        Log::Warning("a task cannot start on the inactive object \"" + owner->sceneObject()->name() + "\"");
        return false;
    }
    wait.serial = nextSerial_++;
    wait.held = 0;
    bool over = true;
    try {
        over = wait.Step();
    } catch (...) {  // reaches the awaiting task at its co_await
        ++heldEnded_;
        dirty_ = true;
        throw;
    }
    if (over) {  // a delay below zero: over before it began
        ++heldEnded_;
        dirty_ = true;
        return false;
    }
    ++heldLive_;
    p.wait = Task::Wait::Held;
    p.held = &wait;
    parent->order = wait.serial;
    p.waitFrame = Clock::frameCount();
    return true;
}

TaskRecord* Scheduler::HandOnHeld(TaskRecord* record) {
    auto& p = record->handle.promise();
    WaitHeld* held = std::exchange(p.held, nullptr);
    --heldLive_;
    if (clearing_ || (stoppingOwner_ && *stoppingOwner_ == record->owner)) {
        ++heldEnded_;  // the task it stands for is stopped as well
        return nullptr;
    }
    auto heir = NewRecord(record->counted ? record->owner : nullptr, held->serial);
    heir->owner = record->owner;  // an owner that went while the task ran stays uncounted
    heir->handle = HoldOn(std::move(held->condition), held->delay, held->held).Release();
    auto& hp = heir->handle.promise();
    hp.record = heir.get();
    hp.wait = Task::Wait::NextFrame;
    hp.waitFrame = p.waitFrame;
    auto at = std::upper_bound(records_.begin(), records_.end(), heir->serial,
                               [](std::uint64_t s, const std::shared_ptr<TaskRecord>& r) { return s < r->serial; });
    return records_.insert(at, std::move(heir))->get();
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
    auto record = NewRecord(owner, nextSerial_++);
    record->handle = task.Release();
    record->handle.promise().record = record.get();
    records_.push_back(record);
    Resume(record.get());
    return TaskRef(std::move(record));
}

std::shared_ptr<TaskRecord> Scheduler::NewRecord(Behaviour* owner, std::uint64_t serial) {
    auto record = std::allocate_shared<TaskRecord>(detail::KeptAllocator<TaskRecord>{});
    record->serial = serial;
    record->order = serial;
    record->owner = owner;
    record->self = record;
    if (owner) {
        ++owner->liveTasks_;
        record->counted = true;
    }
    return record;
}

void Scheduler::Uncount(TaskRecord* record) {
    if (!record->counted) return;
    record->counted = false;
    --record->owner->liveTasks_;
}

void Scheduler::EndHeld(TaskRecord* record, Task::promise_type& p) {
    p.held = nullptr;
    record->order = record->serial;
    --heldLive_;
    ++heldEnded_;
    dirty_ = true;
}

void Scheduler::HeldFailed(TaskRecord* record, Task::promise_type& p, std::exception_ptr error) {
    EndHeld(record, p);
    p.wait = Task::Wait::None;
    record->listed = Unlisted;
    ResumeNow(record);
    std::rethrow_exception(error);
}

void Scheduler::KeepLooking(TaskRecord* record) {
    if (record->stopRequested) {
        record->listed = Unlisted;
        Finish(record);
    } else {
        ParkYield(record);
    }
}

inline bool Scheduler::LookHeld(TaskRecord* record, Task::promise_type& p) {
    WaitHeld& wait = *p.held;
    if (wait.held > wait.delay) {
        EndHeld(record, p);
        return false;
    }
    // A condition that throws ends the wait: the awaiting task goes on, then the error
    // reaches the frame, as when the wait was a task of its own.
    bool holds;
    record->running = true;
    try {
        holds = wait.condition();
    } catch (...) {
        record->running = false;
        HeldFailed(record, p, std::current_exception());
    }
    record->running = false;
    if (holds) wait.held += Clock::realFrameTime();
    else wait.held = 0;
    p.waitFrame = Clock::frameCount();
    return true;
}

inline bool Scheduler::LookWhile(TaskRecord* record, Task::promise_type& p) {
    // The loop's look, without the resume: the task runs while it looks, as in the loop.
    record->running = true;
    const bool holds = p.holds ? p.holds(p.holdsOn) : p.steps(p.stepsOn);
    record->running = false;
    if (!holds) return false;
    p.waitFrame = Clock::frameCount();
    return true;
}

void Scheduler::Resume(TaskRecord* record) {
    if (record->ended || record->running) return;
    auto& promise = record->handle.promise();
    if ((promise.wait == Task::Wait::Held && LookHeld(record, promise)) ||
        (promise.wait == Task::Wait::While && LookWhile(record, promise))) {
        KeepLooking(record);
        return;
    }
    ResumeNow(record);
}

void Scheduler::ResumeNow(TaskRecord* record) {
    auto& promise = record->handle.promise();
    promise.wait = Task::Wait::None;
    if (promise.waitingOn) promise.waitingOn.reset();
    record->running = true;
    record->handle.resume();
    record->running = false;
    if (promise.error) [[unlikely]] {
        std::exception_ptr error = promise.error;
        Finish(record);
        std::rethrow_exception(error);
    }
    if (record->handle.done() || record->stopRequested) Finish(record);
    else ParkYield(record);
}

namespace {
// The heap's order: the timer that pops first is the earliest, then the first started.
struct WakesLater {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        if (a.wakeTime != b.wakeTime) return a.wakeTime > b.wakeTime;
        return a.record->serial > b.record->serial;
    }
};

}  // namespace

void Scheduler::Park(TaskRecord* record) {
    if (walkEveryTask_) return;
    const auto& p = record->handle.promise();
    switch (p.wait) {
        case Task::Wait::While:
            if (p.wakes) {
                Sleep(record, record->handle.promise());
                break;
            }
            [[fallthrough]];
        case Task::Wait::None:  // an awaitable that sets no wait: due in a later frame, as a next-frame one
        case Task::Wait::NextFrame:
        case Task::Wait::Held: {
            // Tasks mostly yield in start order: the place is found from the back.
            const std::uint64_t key = KeyOf(record);
            std::vector<TaskRecord*>& list = *parkTo_;
            if (list.empty() || KeyOf(list.back()) < key) {
                list.push_back(record);
            } else {
                auto at = list.end() - 1;
                while (at != list.begin() && key < KeyOf(*(at - 1))) --at;
                list.insert(at, record);
            }
            record->listed = OnNextFrame;
            if (p.waitFrame > nextFrameNewest_) nextFrameNewest_ = p.waitFrame;
            break;
        }
        case Task::Wait::Seconds:
            timers_.push_back(Timer{p.wakeTime, record});
            std::push_heap(timers_.begin(), timers_.end(), WakesLater{});
            record->listed = OnTimer;
            break;
        case Task::Wait::Task: break;  // Finish of the awaited task resumes it
    }
}

TaskRecord** Scheduler::DueSlot(const TaskRecord* record) {
    if (!inPass_ || record->listed != OnNextFrame) return nullptr;
    for (std::size_t i = passAt_ + 1; i < passEnd_; ++i)
        if (nextFrame_[i] == record) return &nextFrame_[i];
    return nullptr;
}

void Scheduler::Unlist(TaskRecord* record) {
    switch (record->listed) {
        case OnNextFrame:
            if (!inPass_) {
                std::erase(nextFrame_, record);
            } else if (TaskRecord** slot = DueSlot(record)) {
                *slot = nullptr;
            } else if (auto kept = std::find(nextFrame_.begin(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(passKept_), record);
                       kept != nextFrame_.begin() + static_cast<std::ptrdiff_t>(passKept_)) {
                *kept = nullptr;
                keptHoles_ = true;
            } else {
                std::erase(parked_, record);
            }
            break;
        case OnSignal: std::erase(record->handle.promise().wakes->sleepers_, record); break;
        case OnTimer:
            std::erase_if(timers_, [record](const Timer& t) { return t.record == record; });
            std::make_heap(timers_.begin(), timers_.end(), WakesLater{});
            break;
        default: break;
    }
    record->listed = Unlisted;
}

void Scheduler::Finish(TaskRecord* record) {
    if (record->ended) return;
    record->ended = true;
    dirty_ = true;
    TaskRecord* heir = record->handle.promise().wait == Task::Wait::Held ? HandOnHeld(record) : nullptr;
    Uncount(record);
    if (TaskRecord** slot = heir ? DueSlot(record) : nullptr) {
        // Due in this pass: the wait's own look is still to come in it.
        *slot = heir;
        heir->listed = OnNextFrame;
        record->listed = Unlisted;
    } else {
        Unlist(record);
        if (heir) Park(heir);
    }
    // Destroying the frame runs the destructors of the task's locals.
    auto handle = std::exchange(record->handle, {});
    if (handle) handle.destroy();
    auto waiters = std::move(record->waiters);
    for (auto& weak : waiters) {
        auto waiter = weak.lock();
        if (!waiter || waiter->ended || waiter->stopRequested) continue;
        if (waiter->handle.promise().waitingOn.get() != record) continue;
        Resume(waiter.get());
    }
}

void Scheduler::Stop(std::shared_ptr<TaskRecord> record) {
    if (!record || record->ended) return;
    record->stopRequested = true;
    if (!record->running) Finish(record.get());
}

void Scheduler::StopAllOf(const Behaviour* owner) {
    if (owner && owner->liveTasks_ == 0) return;  // most behaviours that go have no task
    std::vector<std::shared_ptr<TaskRecord>> mine;
    for (auto& r : records_)
        if (r->owner == owner && !r->ended) {
            r->stopRequested = true;
            // One running ends when it yields, which may be after its owner has gone.
            if (r->running) Uncount(r.get());
            mine.push_back(r);
        }
    const Behaviour* const* outer = std::exchange(stoppingOwner_, &owner);
    for (auto& r : mine)
        if (!r->running) Finish(r.get());
    stoppingOwner_ = outer;
}

void Scheduler::ResumeDue() {
    if (walkEveryTask_) {
        WalkEveryTask();
        return;
    }
    const std::int64_t frame = Clock::frameCount();
    const double now = Clock::timeAsDouble();
    // A wait begun in this frame is never due in it, and a task resumed in this pass waits anew
    // from this frame on: the due set is known before the first of them runs. Usually every
    // next-frame wait began in an earlier frame and all of them are due.
    const bool someNotDue = nextFrameNewest_ >= frame;
    nextFrameNewest_ = INT64_MIN;
    if (!timers_.empty() && now + kTimeTolerance >= timers_.front().wakeTime) {
        woken_.clear();
        std::vector<Timer> notYet;
        while (!timers_.empty() && now + kTimeTolerance >= timers_.front().wakeTime) {
            std::pop_heap(timers_.begin(), timers_.end(), WakesLater{});
            const Timer t = timers_.back();
            timers_.pop_back();
            if (frame > t.record->handle.promise().waitFrame) woken_.push_back(t.record);
            else notYet.push_back(t);
        }
        for (const Timer& t : notYet) {
            timers_.push_back(t);
            std::push_heap(timers_.begin(), timers_.end(), WakesLater{});
        }
        // Few wake in one frame: each goes to its place among the next-frame ones.
        for (TaskRecord* r : woken_) {
            r->listed = OnNextFrame;
            const std::uint64_t key = r->serial;
            nextFrame_.insert(std::upper_bound(nextFrame_.begin(), nextFrame_.end(), key,
                                               [this](std::uint64_t k, const TaskRecord* d) { return k < KeyOf(d); }),
                              r);
        }
    }
    if (nextFrame_.empty()) {
        Compact();
        return;
    }
    inPass_ = true;
    parkTo_ = &parked_;
    passKept_ = 0;
    passEnd_ = nextFrame_.size();
    for (passAt_ = 0; passAt_ < passEnd_; ++passAt_) {
        TaskRecord* r = nextFrame_[passAt_];
        if (!r) continue;  // stopped by one resumed before it
        passKey_ = KeyOf(r);  // its place, which a held wait that ends gives up
        try {
            if (r->ended || r->running) [[unlikely]] {
                r->listed = Unlisted;
                continue;
            }
            auto& p = r->handle.promise();
            if (someNotDue && !(frame > p.waitFrame)) {
                nextFrame_[passKept_++] = r;
                continue;
            }
            // The waits in place are looked at here, without a call for each; those that go
            // on keep their slot.
            if ((p.wait == Task::Wait::Held && LookHeld(r, p)) || (p.wait == Task::Wait::While && LookWhile(r, p))) {
                if (r->stopRequested) [[unlikely]] {
                    r->listed = Unlisted;
                    Finish(r);
                } else if (p.wait == Task::Wait::While && p.wakes) {
                    Sleep(r, p);
                } else {
                    nextFrame_[passKept_++] = r;
                }
                continue;
            }
            r->listed = Unlisted;
            ResumeNow(r);
        } catch (...) {
            // The frame ends here; the tasks not reached yet are due in the next one.
            for (std::size_t j = passAt_ + 1; j < passEnd_; ++j)
                if (TaskRecord* rest = nextFrame_[j]) nextFrame_[passKept_++] = rest;
            EndPass(frame);
            throw;
        }
    }
    EndPass(frame);
    Compact();
}

void Scheduler::Sleep(TaskRecord* record, Task::promise_type& p) {
    p.wakes->sleepers_.push_back(record);
    record->listed = OnSignal;
}

void Scheduler::Wake(TaskSignal& signal) {
    const std::int64_t frame = Clock::frameCount();
    std::vector<TaskRecord*> woken = std::move(signal.sleepers_);
    signal.sleepers_.clear();
    for (TaskRecord* r : woken) {
        r->listed = Unlisted;
        auto& p = r->handle.promise();
        // Asleep, it was looked at in every pass at its place and saw no change. The next look
        // is in this frame's pass if that has not reached its place yet, else in the next
        // frame's (outside a pass, a next-frame wait dated the frame before is due in either).
        const bool lookedThisFrame = inPass_ && KeyOf(r) < passKey_;
        if (!lookedThisFrame && p.waitFrame < frame) {
            p.waitFrame = frame - 1;
            if (inPass_) {
                // Among those still to come in this pass, by start order.
                std::size_t i = passAt_ + 1;
                while (i < passEnd_ && (!nextFrame_[i] || KeyOf(nextFrame_[i]) < KeyOf(r))) ++i;
                nextFrame_.insert(nextFrame_.begin() + static_cast<std::ptrdiff_t>(i), r);
                ++passEnd_;
                r->listed = OnNextFrame;
                continue;
            }
        } else {
            p.waitFrame = frame;
        }
        // Filed as a next-frame wait (Park would send it back to sleep).
        const std::uint64_t key = KeyOf(r);
        std::vector<TaskRecord*>& list = *parkTo_;
        auto at = list.end();
        while (at != list.begin() && key < KeyOf(*(at - 1))) --at;
        list.insert(at, r);
        r->listed = OnNextFrame;
        if (p.waitFrame > nextFrameNewest_) nextFrameNewest_ = p.waitFrame;
    }
}

void Scheduler::EndPass(std::int64_t frame) {
    inPass_ = false;
    parkTo_ = &nextFrame_;
    std::size_t kept = passKept_;
    if (keptHoles_) {
        kept = static_cast<std::size_t>(std::remove(nextFrame_.begin(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(kept),
                                                    static_cast<TaskRecord*>(nullptr)) -
                                        nextFrame_.begin());
        keptHoles_ = false;
    }
    // A slot kept began its wait in this frame at the latest.
    if (kept > 0 && frame > nextFrameNewest_) nextFrameNewest_ = frame;
    // What was filed during the pass goes among the kept by start order, from the back.
    std::size_t j = parked_.size();
    nextFrame_.resize(kept + j);
    std::size_t to = kept + j;
    while (j > 0) {
        if (kept > 0 && KeyOf(parked_[j - 1]) < KeyOf(nextFrame_[kept - 1])) nextFrame_[--to] = nextFrame_[--kept];
        else nextFrame_[--to] = parked_[--j];
    }
    parked_.clear();
}

void Scheduler::WalkEveryTask() {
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
            case Task::Wait::NextFrame:
            case Task::Wait::Held:
            case Task::Wait::While: due = frame > p.waitFrame; break;
            case Task::Wait::Seconds: due = frame > p.waitFrame && now + kTimeTolerance >= p.wakeTime; break;
            case Task::Wait::Task: due = !p.waitingOn || p.waitingOn->ended; break;
        }
        if (due) Resume(r.get());
    }
    Compact();
}

void Scheduler::Compact() {
    if (!dirty_) return;
    std::erase_if(records_, [](const std::shared_ptr<TaskRecord>& r) { return r->ended; });
    heldEnded_ = 0;
    dirty_ = false;
}

void Scheduler::Clear() {
    auto all = records_;
    for (auto& r : all) r->stopRequested = true;
    const bool outer = std::exchange(clearing_, true);
    for (auto& r : all)
        if (!r->running) Finish(r.get());
    clearing_ = outer;
    Compact();
}

}  // namespace host
