#include "host/trail_renderer.h"

#include <cstring>

#include "host/clock.h"
#include "host/object.h"
#include "host/strip_builder.h"

namespace host {

namespace {

// The resting trails, and the game time of every frame's OnAfterFrame pass that one of them may
// not have caught up on yet. Made on first use and never freed, so that a trail destroyed while
// the program's statics are torn down still finds it.
struct RestLog {
    std::vector<const TrailRenderer*> trails;
    std::uint64_t first = 0;    // the frame of times[0]
    std::vector<double> times;  // never falling: a clock set back begins the log afresh
    // For a point born at times[i] that lives `life` (the first resting trail's time, as most
    // are), the first index after i at whose time it is gone; known for the first next.size()
    // indices, none yet for the others.
    std::vector<std::uint32_t> next;
    float life = 0;
    // While every trail catches up before the log begins afresh: the last index of the log
    // reached from i by `next`, the last renewal of a point born at times[i].
    std::vector<std::uint32_t> last;
    void Add(double time) {
        const auto at = static_cast<std::uint32_t>(times.size());
        times.push_back(time);
        while (next.size() < at && time - times[next.size()] > life) next.push_back(at);
    }
    void Restart(float trailsLife) {
        times.clear();
        next.clear();
        life = trailsLife;
    }
};
RestLog* restLog = nullptr;
RestLog& Log() {
    if (!restLog) restLog = new RestLog;
    return *restLog;
}

// The log is this many frames long at most: then every resting trail catches up and it
// begins afresh.
constexpr std::size_t kLogFrames = 256;

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first index in [lo, hi) at whose game time a point born at `born` is gone, or hi: game
// time never falls along `times`, so once gone it stays gone. `guess` is looked at first.
std::size_t FirstGone(const double* times, std::size_t lo, std::size_t hi, double born, float life,
                      std::size_t guess) {
    auto gone = [&](std::size_t i) { return times[i] - born > life; };
    if (guess >= lo && guess < hi) {
        if (gone(guess)) {
            if (guess == lo || !gone(guess - 1)) return guess;
            hi = guess - 1;
        } else {
            lo = guess + 1;
        }
    }
    // Points are mostly born a frame or so apart, so the next one is gone soon after the one
    // before it: strides that double from lo, then halves within the last one.
    for (std::size_t stride = 1; lo < hi; stride *= 2) {
        const std::size_t probe = hi - lo > stride ? lo + stride - 1 : hi - 1;
        if (gone(probe)) {
            hi = probe;
            break;
        }
        lo = probe + 1;
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (gone(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

}  // namespace

TrailRenderer::Rest::Rest(const Rest& other) {
    if (other.trail) other.trail->CatchUpPasses();
}

TrailRenderer::Rest::~Rest() { Leave(); }

void TrailRenderer::Rest::Leave() {
    if (!trail) return;
    RestLog& log = Log();
    const TrailRenderer* last = log.trails.back();
    log.trails[place] = last;
    last->rest_.place = place;
    log.trails.pop_back();
    trail = nullptr;
    if (log.trails.empty()) {
        log.Restart(0);
        Scene::SetAfterPassHook(nullptr);
    }
}

void TrailRenderer::GrowRing() {
    // A ring twice the size, the points in order from its start.
    std::vector<Point> bigger(ring_.empty() ? 8 : ring_.size() * 2);
    for (std::uint32_t i = 0; i < count_; ++i) bigger[i] = at(i);
    ring_ = std::move(bigger);
    head_ = 0;
    mask_ = static_cast<std::uint32_t>(ring_.size() - 1);
}

inline void TrailRenderer::PushBack(const Point& point) {
    if (count_ >= ring_.size()) GrowRing();
    ring_[(head_ + count_) & mask_] = point;
    ++count_;
}

void TrailRenderer::Clear() {
    rest_.Leave();  // its points go: nothing to catch up on
    ClearPoints();
    WakeFrames();
}

void TrailRenderer::OnEnabled() {
    rest_.Leave();
    ClearPoints();
    WakeFrames();
}

void TrailRenderer::OnDisabled() { StopResting(); }

void TrailRenderer::SetTime(float seconds) {
    StopResting();
    time_ = seconds;
    WakeFrames();
}

void TrailRenderer::SetEmitting(bool emitting) {
    StopResting();
    emitting_ = emitting;
    WakeFrames();
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    StopResting();
    minVertexDistance_ = distance;
    WakeFrames();
}

void TrailRenderer::StartResting() {
    RestLog& log = Log();
    const std::uint64_t frame = Scene::FrameStamp();
    if (log.trails.empty()) {
        log.Restart(time_);
        log.first = frame + 1;
        Scene::SetAfterPassHook(&NoteAfterPass);
    }
    rest_.trail = this;
    rest_.place = static_cast<std::uint32_t>(log.trails.size());
    rest_.next = frame + 1;
    // Its last point left in this frame's pass: the renewals step on from there.
    rest_.renewed = count_ == 1 && front().born == Clock::timeAsDouble() ? frame : 0;
    log.trails.push_back(this);
}

void TrailRenderer::StopResting() {
    if (!rest_.trail) return;
    CatchUpPasses();
    rest_.Leave();
}

void TrailRenderer::NoteAfterPass() {
    RestLog& log = Log();
    const std::uint64_t frame = Scene::FrameStamp();
    const double now = Clock::timeAsDouble();
    if (!log.times.empty() && (log.times.size() >= kLogFrames || now < log.times.back())) {
        const std::size_t count = log.times.size();
        log.last.resize(count);
        for (std::size_t i = count; i-- > 0;) {
            const std::size_t j = i < log.next.size() ? log.next[i] : count;
            log.last[i] = j < count ? log.last[j] : static_cast<std::uint32_t>(i);
        }
        for (const TrailRenderer* t : log.trails) t->CatchUpPasses();
        log.last.clear();
        log.Restart(log.trails.front()->time_);
    }
    if (log.times.empty()) log.first = frame;
    // A frame that an error ended before its pass began ages nothing; it keeps the time before
    // it, so that the log stays in order.
    while (log.first + log.times.size() < frame) log.Add(log.times.back());
    log.Add(now);
}

void TrailRenderer::CatchUpPasses() const {
    const RestLog& log = Log();
    const double* times = log.times.data();
    const std::size_t count = log.times.size();
    // The frames before the log's first are caught up on, or had no pass.
    std::size_t at = rest_.next > log.first ? static_cast<std::size_t>(rest_.next - log.first) : 0;
    while (at < count) {
        if (count_ == 1 && time_ == log.life && rest_.renewed >= log.first &&
            rest_.renewed - log.first < at) {
            // Its last point was renewed at a frame of the log: on from there, renewal by
            // renewal through the table to the last one the passes went past.
            auto jump = [&log, count](std::size_t i) { return i < log.next.size() ? log.next[i] : count; };
            const auto born = static_cast<std::size_t>(rest_.renewed - log.first);
            if (times[born] == front().born && jump(born) >= at) {
                if (!log.last.empty() && !Scene::SomeAfterPassCutShort()) {
                    // Every pass of the log went past it: straight to the last renewal.
                    const std::size_t last = log.last[born];
                    if (last != born) {
                        front() = {lastPosition_, times[last]};
                        rest_.renewed = log.first + last;
                    }
                    break;
                }
                std::size_t before = born;
                std::size_t last = born;
                std::size_t gone = jump(born);
                while (gone < count && AfterFramePassWentPast(log.first + gone)) {
                    before = last;
                    last = gone;
                    gone = jump(gone);
                }
                if (last != born) {
                    front() = {lastPosition_, times[last]};
                    rest_.renewed = log.first + last;
                    if (before != last) rest_.stride = static_cast<std::uint32_t>(last - before);
                }
                if (gone >= count) break;
                at = gone;  // a pass that did not go past: looked at below
            }
        }
        // Its last renewal's stride on from there is where the next one most likely falls.
        const std::size_t guess = rest_.renewed != 0 && rest_.renewed + rest_.stride >= log.first
                                      ? static_cast<std::size_t>(rest_.renewed + rest_.stride - log.first)
                                      : count;
        const std::size_t gone = FirstGone(times, at, count, front().born, time_, guess);
        if (gone == count) break;
        const std::uint64_t frame = log.first + gone;
        at = gone + 1;
        if (!AfterFramePassWentPast(frame)) {
            if (frame == Scene::FrameStamp()) {
                rest_.next = frame;  // its place in this frame's pass is still to come
                return;
            }
            continue;  // an error ended that frame's pass before its place
        }
        if (Age(times[gone])) {
            if (rest_.renewed != 0) rest_.stride = static_cast<std::uint32_t>(frame - rest_.renewed);
            rest_.renewed = frame;
        }
    }
    rest_.next = log.first + count;
}

bool TrailRenderer::Age(double now) const {
    // As OnAfterFrame below on a still trail: the oldest points go; the last one gone, the
    // object leaves a new one where it stands (in the place of the last, which is the same).
    while (now - front().born > time_) {
        if (count_ == 1) {
            front() = {lastPosition_, now};
            return true;
        }
        PopFront();
    }
    return false;
}

void TrailRenderer::OnAfterFrame() {
    if (Scene::unseen()) {
        // Only drawing reads the points: where nothing draws, the trail keeps none and leaves
        // the passes (a change of its settings wakes it for one call that finds the same).
        SleepFrames();
        return;
    }
    if (rest_.trail) {
        // Woken by a move of its object or of one above it. One that leaves it where it stood
        // (the object it hangs under turned or scaled about it) leaves it resting: its pass
        // here would only have aged its points.
        if (SameBits(sceneObject()->position(), lastPosition_)) {
            SleepFrames();
            WakeFramesOnMove();
            return;
        }
        StopResting();
    }
    if (empty() && !emitting_) {
        SleepFrames();  // nothing to age and nothing to add until it emits again
        return;
    }
    const double now = Clock::timeAsDouble();
    if (time_ <= 0) {
        ClearPoints();
        SleepFrames();  // forgets every point each frame: nothing to do until the time is set
        return;
    }
    while (!empty() && now - front().born > time_) PopFront();
    if (!emitting_) {
        // Fading out: the next thing to happen is the oldest point's end.
        if (!empty()) {
            SleepFrames();
            WakeFramesAt(OldestPointEnds());
        }
        return;
    }
    const Vector3 p = sceneObject()->position();
    if (empty() || Vector3::Distance(back().position, p) >= minVertexDistance_) PushBack({p, now});
    // Still since the last frame, the trail only waits for its oldest point's end or a move
    // (while it moves, it stays on the passes). A trail that would add a point at every
    // frame without moving never rests.
    const bool still = hasLastPosition_ && SameBits(p, lastPosition_);
    lastPosition_ = p;
    hasLastPosition_ = true;
    if (still && minVertexDistance_ > 0 && Vector3::Distance(back().position, p) < minVertexDistance_) {
        SleepFrames();
        WakeFramesOnMove();
        StartResting();
    }
}

double TrailRenderer::OldestPointEnds() const {
    // A frame at this time or a hair later finds the point gone; waking a frame early only
    // costs a call that finds it still there.
    return front().born + static_cast<double>(time_) - 1e-6;
}

void TrailRenderer::Draw(DrawList& list) const {
    CatchUp();
    if (time_ <= 0 || empty()) return;
    const double now = Clock::timeAsDouble();
    std::vector<StripPoint> pts;
    pts.reserve(count_ + 1);
    auto add = [&](const Vector3& pos, double born) {
        const float t = Clamp01(static_cast<float>((now - born) / time_));
        const Color c{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
                      Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
        pts.push_back({{pos.x, pos.y}, Lerp(startWidth, endWidth, t) * widthMultiplier, c});
    };
    // Newest first: the head follows the object itself.
    const Vector3 head = sceneObject()->position();
    add(head, now);
    for (std::uint32_t i = count_; i-- > 0;) add(at(i).position, at(i).born);
    if (pts.size() < 2) return;
    AddStrip(list, *this, head.z, pts, texture.name());
}

}  // namespace host
