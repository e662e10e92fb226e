#pragma once

#include <climits>
#include <cstddef>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/kept_blocks.h"

namespace host {

class Behaviour;
class Scheduler;
class TaskSignal;
struct TaskRecord;
struct WaitHeld;


// A resumable task: a coroutine that returns Task. Creating one runs nothing; it starts
// when a behaviour hands it to StartTask (or when another task awaits it), which runs its
// first step at once, inside that call. Awaitables:
//   co_await NextFrame{};          resume in the next frame
//   co_await WaitSeconds{s};    resume once s seconds of game time have passed
//   co_await otherTaskRef;         resume when that task has ended (finished or stopped)
//   co_await SomeRoutine();        start it on the same behaviour and wait for its end
//   co_await WaitWhile{f, arg};    resume once f(arg) is false, read once a frame in place
//   co_await EachFrameWhile{f, arg};  run f(arg) once a frame in place, resume once it is false
// Coroutine parameters must be taken by value: a reference dangles after the first wait.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : std::uint8_t { None, NextFrame, Seconds, Task, Held, While };

    struct promise_type {
        Wait wait = Wait::None;
        std::int64_t waitFrame = 0;   // frame in which the wait began
        double wakeTime = 0;          // game time to wake at, for Seconds
        std::shared_ptr<TaskRecord> waitingOn;
        std::exception_ptr error;
        TaskRecord* record = nullptr; // set once the task is started
        WaitHeld* held = nullptr;     // for Held: the wait, which lives in this task's frame
        bool (*holds)(const void*) noexcept = nullptr;  // for While: what it waits out
        const void* holdsOn = nullptr;
        bool (*steps)(void*) noexcept = nullptr;        // for While, in place of holds: the loop's step
        void* stepsOn = nullptr;
        TaskSignal* wakes = nullptr;                    // for While: raised when what holds reads changes

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return detail::KeptBlocks::New(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::KeptBlocks::Delete(frame, size); }
    };

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task value starts it on the awaiting task's behaviour.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Task(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Scheduler bookkeeping for one started task.
struct TaskRecord {
    std::uint64_t serial = 0;           // start order
    std::uint64_t order = 0;            // place among the due: the serial, or a wait in place's
    Task::Handle handle;
    Behaviour* owner = nullptr;
    bool running = false;
    bool ended = false;                 // finished or stopped
    bool stopRequested = false;         // stopped while running; torn down when it yields
    bool counted = false;               // counted among its owner's tasks not ended
    std::uint8_t listed = 0;            // where the scheduler keeps it while it waits (Scheduler::List)
    std::vector<std::weak_ptr<TaskRecord>> waiters;
    std::weak_ptr<TaskRecord> self;
};

// A weak reference to a started task: whether it has ended, and something to await.
class TaskRef {
public:
    TaskRef() = default;
    explicit TaskRef(std::shared_ptr<TaskRecord> r) : record_(std::move(r)) {}
    // True while the task has neither finished nor been stopped.
    bool IsRunning() const { return record_ && !record_->ended; }
    bool Valid() const { return static_cast<bool>(record_); }
    const std::shared_ptr<TaskRecord>& Record() const { return record_; }
    bool operator==(const TaskRef& o) const { return record_ == o.record_; }

    struct Awaiter {
        std::shared_ptr<TaskRecord> target;
        bool await_ready() const noexcept { return !target || target->ended; }
        void await_suspend(Task::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{record_}; }

private:
    std::shared_ptr<TaskRecord> record_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits while `holds(on)` is true: `co_await WaitWhile{holds, on}` goes on exactly where
// `while (holds(on)) co_await NextFrame{};` would, in the same frame and at the same place in
// the order, but the task is not resumed to ask: the scheduler reads `holds` in its place.
// Read first when awaited (false: no wait at all). `on` must outlive the wait (a local or a
// parameter of the task does).
//
// With a signal, the wait sleeps between looks: it is looked at again only after the signal is
// raised, from its next place in the order on. That reads the same as a look in every frame
// as long as `holds(on)` reads nothing that can change without a raise of the signal.
struct WaitWhile {
    bool (*holds)(const void*) noexcept;
    const void* on;
    TaskSignal* wakes = nullptr;
    bool await_ready() const noexcept { return !holds(on); }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs `step(on)` at once and then once a frame while it returns true:
// `co_await EachFrameWhile{step, on}` goes on exactly where `while (step(on)) co_await NextFrame{};`
// would, in the same frames and at the same place in the order, but the task is not resumed for
// each step: the scheduler runs it in the task's place. For a loop whose body is small and
// touches no other task. `on` must outlive the wait.
struct EachFrameWhile {
    bool (*step)(void*) noexcept;
    void* on;
    bool await_ready() const noexcept { return !step(on); }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// What sleeping waits (WaitWhile with a signal) wait on. Raise it after every change of what
// their conditions read; a raise with no sleeper costs a test. It must outlive its sleepers.
class TaskSignal {
public:
    TaskSignal() = default;
    TaskSignal(const TaskSignal&) = delete;
    TaskSignal& operator=(const TaskSignal&) = delete;
    void Raise();
    bool HasSleepers() const { return !sleepers_.empty(); }

private:
    friend class Scheduler;
    std::vector<TaskRecord*> sleepers_;  // in the order they fell asleep
};

// Waits for seconds of game time (scaled; frozen while the time scale is 0). Always lasts
// at least one frame.
struct WaitSeconds {
    float seconds = 0;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Task::Awaiter {
    Task task;
    std::shared_ptr<TaskRecord> child;
    bool await_ready() const noexcept { return !task.Valid(); }
    bool await_suspend(Task::Handle parent);
    void await_resume() const noexcept {}
};

inline Task::Awaiter Task::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// Waits until `condition` has held without a break for more than `delay` seconds of real
// time; one false frame starts the count again. The condition is first read when the wait
// begins, and the wait lasts at least one frame.
//
// Awaited, it waits in place: the scheduler reads the condition once a frame at the place in
// the order that a task started at that moment would have, and resumes the awaiting task
// there. That is the order of the same wait run as a task of its own (ToTask), which it
// stays: if the awaiting task is stopped, the count goes on as such a task.
struct WaitHeld {
    std::function<bool()> condition;
    float delay = 0;
    float held = 0;                  // seconds the condition has held so far
    std::uint64_t serial = 0;        // its place in the order
    std::shared_ptr<TaskRecord> child;  // when run as a task of its own (the walk of every task)

    WaitHeld(std::function<bool()> c, float d) : condition(std::move(c)), delay(d) {}
    // The same wait as a task of its own.
    Task ToTask() &&;
    operator Task() && { return std::move(*this).ToTask(); }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}

    // One frame's look: true once the wait is over, else reads the condition.
    bool Step();
};

// Runs every started task: first steps on start, later steps once per frame after the
// behaviours' OnFrame, in start order.
//
// A task is due in a frame when it began waiting for the next frame in an earlier one, or began
// waiting for seconds in an earlier one and its time has come. The due tasks of a frame resume in
// start order; a task waiting for another resumes at once when that one ends. Waits are kept
// where they can be found without looking at every task: the next-frame ones in a list, the
// timed ones in a queue by wake time, and those on a task with the task they wait for.
class Scheduler {
public:
    static Scheduler& Instance();

    TaskRef Start(Behaviour* owner, Task task);
    // Takes its own reference: the caller's may go while the waiters of the task resume.
    void Stop(std::shared_ptr<TaskRecord> record);
    void StopAllOf(const Behaviour* owner);
    // Resumes every task whose wait is over. Called once per frame by the scene.
    void ResumeDue();
    // Ends every task (scene teardown).
    void Clear();
    // Started tasks, ended ones included until the end of the frame; a wait in place counts
    // as the task it stands for.
    std::size_t Count() const { return records_.size() + heldLive_ + heldEnded_; }

    // Tests only, set while no task exists: ResumeDue walks every task in start order and asks
    // each whether it is due, the plain way of the rule above, to check the lists against.
    void SetWalkEveryTask(bool walk) { walkEveryTask_ = walk; }

private:
    friend class TaskSignal;
    // Puts the sleepers of a raised signal back where a look once a frame would have them.
    void Wake(TaskSignal& signal);
    void Sleep(TaskRecord* record, Task::promise_type& p);
    friend struct WaitHeld;
    bool BeginHeld(Task::Handle h, WaitHeld& wait);
    // A task stopped while it waits in place leaves the wait to go on as a task of its own.
    TaskRecord* HandOnHeld(TaskRecord* record);
    std::uint64_t KeyOf(const TaskRecord* r) const { return r->order; }

    // OnNextFrame: in nextFrame_ (during a pass, in any of its parts) or in parked_.
    enum List : std::uint8_t { Unlisted, OnNextFrame, OnTimer, OnSignal };
    struct Timer {
        double wakeTime;
        TaskRecord* record;
    };
    void Resume(TaskRecord* record);
    // The resume itself, once the wait is known to be over.
    void ResumeNow(TaskRecord* record);
    // One frame's look of a wait in place (WaitHeld, WaitWhile, EachFrameWhile): true when the
    // wait goes on (the look is dated; the caller files the task), false when the wait is over
    // and the task is to be resumed now.
    bool LookHeld(TaskRecord* record, Task::promise_type& p);
    bool LookWhile(TaskRecord* record, Task::promise_type& p);
    // Files a wait in place that goes on, outside a pass: for its next look, or ended if it was
    // stopped while it looked.
    void KeepLooking(TaskRecord* record);
    // A held wait that is over, and one whose condition threw (the task goes on, then the
    // error reaches the frame).
    void EndHeld(TaskRecord* record, Task::promise_type& p);
    [[noreturn]] void HeldFailed(TaskRecord* record, Task::promise_type& p, std::exception_ptr error);
    // The slot in the part of the running pass not reached yet that holds `record`, if any.
    TaskRecord** DueSlot(const TaskRecord* record);
    // Ends a pass: what it kept and what was filed during it become the next frame's list.
    void EndPass(std::int64_t frame);
    void Finish(TaskRecord* record);
    // A new record of a task of `owner`, counted among the owner's tasks not ended; Uncount
    // takes it off that count (when it ends, or when its owner goes while it runs).
    static std::shared_ptr<TaskRecord> NewRecord(Behaviour* owner, std::uint64_t serial);
    static void Uncount(TaskRecord* record);
    // Files a task that has just yielded under what it waits for.
    void Park(TaskRecord* record);
    // Park for the usual yield: to the next frame (or a wait in place's next look), the latest
    // in the order so far.
    void ParkYield(TaskRecord* record) {
        const auto& p = record->handle.promise();
        std::vector<TaskRecord*>& list = *parkTo_;
        if ((p.wait == Task::Wait::NextFrame || p.wait == Task::Wait::None || p.wait == Task::Wait::Held) &&
            !walkEveryTask_ && (list.empty() || KeyOf(list.back()) < KeyOf(record))) {
            list.push_back(record);
            record->listed = OnNextFrame;
            if (p.waitFrame > nextFrameNewest_) nextFrameNewest_ = p.waitFrame;
            return;
        }
        Park(record);
    }
    // Takes an ended task off the list it waits in.
    void Unlist(TaskRecord* record);
    void WalkEveryTask();
    void Compact();

    // Every task, in start order. Records live here until Compact, so the lists below hold
    // plain pointers; a task leaves them when it ends.
    std::vector<std::shared_ptr<TaskRecord>> records_;
    // Waiting for a next frame, in start order. During a pass, the pass goes through it in
    // place: [0, passKept_) the ones it has looked at and that wait on (and those not due),
    // passAt_ the one it has reached, [passAt_ + 1, passEnd_) those still to come; a slot of a
    // task that ended meanwhile holds nullptr. What is filed during a pass goes to parked_.
    std::vector<TaskRecord*> nextFrame_;
    std::vector<TaskRecord*> parked_;
    std::vector<TaskRecord*>* parkTo_ = &nextFrame_;  // where a task is filed: parked_ during a pass
    std::size_t passAt_ = 0, passKept_ = 0, passEnd_ = 0;
    std::uint64_t passKey_ = 0;  // the place in the order of the one the pass has reached
    bool keptHoles_ = false;  // a kept slot was emptied in this pass
    // No wait in nextFrame_ began later than this frame: when it is an earlier frame than the
    // one running, every one of them is due.
    std::int64_t nextFrameNewest_ = INT64_MIN;
    std::vector<Timer> timers_;           // a heap: the earliest wake time on top, then the first started
    bool inPass_ = false;
    std::vector<TaskRecord*> woken_;      // scratch: timers due in this pass
    std::uint64_t nextSerial_ = 1;
    std::size_t heldLive_ = 0;            // waits in place going on
    std::size_t heldEnded_ = 0;           // waits in place ended since the last Compact
    const Behaviour* const* stoppingOwner_ = nullptr;  // StopAllOf's owner while it runs
    bool clearing_ = false;
    bool dirty_ = false;
    bool walkEveryTask_ = false;
};

inline void TaskSignal::Raise() {
    if (!sleepers_.empty()) Scheduler::Instance().Wake(*this);
}

}  // namespace host
