#include "host/object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <climits>
#include <cstdint>
#include <numbers>
#include <typeinfo>
#include <unordered_map>

#include "host/clock.h"
#include "host/log.h"
#include "host/main_thread.h"

namespace host {

namespace {

// A behaviour in one of the frame's lists. The serial stays when the behaviour is destroyed
// and its pointer cleared, so the list stays sorted for the search that finds an entry.
struct ListEntry {
    std::uint64_t serial = 0;
    Behaviour* behaviour = nullptr;
};

// Owns every scene object, each at its instance index (unique among live objects, and
// handed out again after it is gone): taking one in or away needs no search and no allocation.
class OwnedObjects {
public:
    void emplace(const SceneObject* go, std::unique_ptr<SceneObject> object) {
        const std::size_t at = go->InstanceIndex();
        if (at >= byIndex_.size()) byIndex_.resize(at + 1);
        byIndex_[at] = std::move(object);
        ++count_;
    }
    // Destroys the object.
    void erase(const SceneObject* go) {
        const std::size_t at = go->InstanceIndex();
        if (at >= byIndex_.size() || byIndex_[at].get() != go) return;
        --count_;
        byIndex_[at].reset();
    }
    std::size_t size() const { return count_; }

private:
    std::vector<std::unique_ptr<SceneObject>> byIndex_;
    std::size_t count_ = 0;
};

struct SceneState {
    OwnedObjects owned;
    SceneObject::ObjectList roots;
    std::unordered_map<std::string, std::vector<SceneObject*>> byName;
    // Every behaviour in play, in creation order (by serial), each at its allIndex_; cleared
    // where destroyed, and closed up once half of it is cleared.
    std::vector<ListEntry> behaviours;
    std::size_t behavioursHoles = 0;
    std::vector<Behaviour*> behavioursView;  // what Scene::Behaviours() hands out
    std::uint64_t nextSerial = 1;

    std::vector<Ref<SceneObject>> pendingObjects;
    std::vector<Ref<Behaviour>> pendingBehaviours;
    // Those the end of the frame is destroying.
    std::vector<Ref<SceneObject>> goingObjects;
    std::vector<Ref<Behaviour>> goingBehaviours;

    // The frame's lists, in creation order: behaviours not yet through OnFirstFrame, and
    // started behaviours with OnFrame and OnAfterFrame handlers of their own.
    std::vector<ListEntry> unstarted;
    // The first-frame pass's place in `unstarted` while it runs, kept right when a behaviour
    // woken during the pass goes in before it.
    std::size_t firstFramePass = SIZE_MAX;
    std::vector<ListEntry> onFrame;
    std::vector<ListEntry> onAfterFrame;
    // The list a frame pass walks and its place in it, kept right when a behaviour woken
    // during the pass goes in before it.
    std::vector<ListEntry>* passList = nullptr;
    std::size_t passIndex = 0;
    // Some entry of that list was cleared since it was last closed up.
    bool unstartedHoles = false;
    bool onFrameHoles = false;
    bool onAfterFrameHoles = false;
    bool& HolesOf(const std::vector<ListEntry>& list) {
        return &list == &onFrame ? onFrameHoles : &list == &onAfterFrame ? onAfterFrameHoles : unstartedHoles;
    }
    std::size_t updatedLastFrame = 0;
    std::int64_t framesSinceSweep = 0;

    // Sleepers' alarms, earliest first (a heap). An alarm counts only while its behaviour
    // still sleeps with that same time set.
    struct Alarm {
        double at;
        Ref<Behaviour> behaviour;
        bool call = false;  // OnAlarm (AlarmAt), else a wake (WakeFramesAt)
        bool operator<(const Alarm& o) const { return at > o.at; }
    };
    std::vector<Alarm> alarms;
    // Alarms set in time order (the usual case: each one a fixed while after the frame that
    // set it) queue here instead, first due at the front (at `head`: the rung ones before it
    // are dropped now and then).
    struct AlarmQueue {
        std::vector<Alarm> alarms;
        std::size_t head = 0;
        bool empty() const { return head == alarms.size(); }
        const Alarm& front() const { return alarms[head]; }
        const Alarm& back() const { return alarms.back(); }
        void push_back(const Alarm& a) { alarms.push_back(a); }
        void pop_front() {
            if (++head == alarms.size()) {
                clear();
            } else if (head >= 64 && head * 2 >= alarms.size()) {
                alarms.erase(alarms.begin(), alarms.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        void clear() {
            alarms.clear();
            head = 0;
        }
    } alarmQueue;
    // The OnAlarm calls due in this frame: made once every due alarm is off the queues, so that
    // an alarm set by one of them rings in the next frame at the earliest. Kept until the frame
    // ends: those of a frame cut short by an error are made again in the next.
    std::vector<Alarm> calls;

    // The frame running, or the last one run; the last frame whose OnAfterFrame pass began.
    std::uint64_t frameStamp = 0;
    std::uint64_t afterPassFrame = 0;
    // Frames cut short by an error: the serial from which their OnAfterFrame pass did not run
    // (0: not at all).
    struct CutShort {
        std::uint64_t frame;
        std::uint64_t serial;
    };
    std::vector<CutShort> cutShort;

    std::vector<std::unique_ptr<detail::TypeList>> typeLists;
};

// The scene's state, made on first use and gone at exit like any function's static; the
// pointer makes each later use a load rather than a call past a guard.
SceneState* sceneState = nullptr;

[[gnu::noinline]] SceneState& MakeSceneState() {
    static SceneState state;
    sceneState = &state;
    return state;
}

inline SceneState& S() { return sceneState ? *sceneState : MakeSceneState(); }

// The first entry of a list sorted by serial whose serial is not below `serial` (the end if
// none is). The halving takes no branch on the entries it reads: which half comes next is
// as hard to guess as a coin.
template <class Entry>
std::size_t FirstNotBelow(const std::vector<Entry>& list, std::uint64_t serial) {
    std::size_t n = list.size();
    if (n == 0) return 0;
    const Entry* base = list.data();
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half].serial < serial ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - list.data()) + (base->serial < serial ? 1 : 0);
}

std::vector<ListEntry>::iterator FindEntry(std::vector<ListEntry>& list, std::uint64_t serial) {
    const std::size_t at = FirstNotBelow(list, serial);
    return at != list.size() && list[at].serial == serial ? list.begin() + static_cast<std::ptrdiff_t>(at)
                                                          : list.end();
}

void ClearEntry(std::vector<ListEntry>& list, std::uint64_t serial) {
    auto it = FindEntry(list, serial);
    if (it == list.end()) return;
    it->behaviour = nullptr;
    S().HolesOf(list) = true;
}

void InsertSorted(std::vector<ListEntry>& list, Behaviour* b) {
    const std::uint64_t serial = b->CreationSerial();
    // A behaviour starting is almost always the newest of those listed.
    if (list.empty() || list.back().serial < serial) {
        list.push_back(ListEntry{serial, b});
        return;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(FirstNotBelow(list, serial)), ListEntry{serial, b});
}

// Puts a behaviour back on a frame list: into its old place if it is still there, emptied,
// else into its place by serial. A pass walking the list keeps its place.
void Relist(std::vector<ListEntry>& list, Behaviour* b) {
    const std::uint64_t serial = b->CreationSerial();
    const std::size_t at = FirstNotBelow(list, serial);
    if (at != list.size() && list[at].serial == serial) {
        list[at].behaviour = b;
        return;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), ListEntry{serial, b});
    auto& s = S();
    if (s.passList == &list && at <= s.passIndex) ++s.passIndex;
}

}  // namespace

// The objects in play by name, each name's in creation order. A name's list stays once made
// (there are as many as names ever given), so an object and a template keep theirs at hand.
struct NameIndex {
    static void Add(SceneObject* go) {
        if (go->isTemplate_) return;
        go->nameList_ = &S().byName[go->name_];
        go->nameList_->push_back(go);
    }
    // A new copy of `original`, under the same name.
    static void AddCopy(SceneObject* copy, const SceneObject* original) {
        if (!original->nameList_) original->nameList_ = &S().byName[original->name_];
        copy->nameList_ = original->nameList_;
        copy->nameList_->push_back(copy);
    }
    static void Remove(SceneObject* go) {
        std::vector<SceneObject*>* list = go->nameList_;
        go->nameList_ = nullptr;  // a template's copies find their list afresh, by the new name
        if (go->isTemplate_ || !list) return;
        // An object is listed once, under its name of the moment: the search ends where it is.
        if (auto at = std::find(list->begin(), list->end(), go); at != list->end()) list->erase(at);
    }
};

namespace {

void IndexName(SceneObject* go) { NameIndex::Add(go); }

void UnindexName(SceneObject* go) { NameIndex::Remove(go); }

// Where a behaviour of one kind sits in each type list: the offset from the behaviour to
// the listed type, or kNotListed. The same for every behaviour of that kind, so the casts
// run once per kind rather than once per behaviour. Kept by the kind's type_info: a kind
// met under two of them would only be cast twice.
constexpr std::ptrdiff_t kNotListed = PTRDIFF_MIN;
struct KindLists {
    std::vector<std::ptrdiff_t> offsets;  // by list index, kNotListed where not listed
    struct Listed {
        std::size_t list;
        std::ptrdiff_t offset;
    };
    std::vector<Listed> listed;  // the lists it is in, in list order
};
// Casts `b` for the lists registered since its kind was last cast.
[[gnu::noinline]] void CastForNewLists(KindLists& kind, Behaviour* b) {
    auto& lists = S().typeLists;
    auto* base = reinterpret_cast<char*>(b);
    while (kind.offsets.size() < lists.size()) {
        const std::size_t index = kind.offsets.size();
        void* typed = lists[index]->cast(b);
        const std::ptrdiff_t offset = typed ? static_cast<char*>(typed) - base : kNotListed;
        kind.offsets.push_back(offset);
        if (offset != kNotListed) kind.listed.push_back({index, offset});
    }
}

// The offsets of `b`'s kind, cast for every list registered so far.
KindLists& KindListsOf(Behaviour* b) {
    // The kinds met last, by their type_info's address: most behaviours made are of a few kinds.
    struct Recent {
        const std::type_info* type = nullptr;
        KindLists* kind = nullptr;
    };
    static Recent recent[64];
    const std::type_info* type = &typeid(*b);
    Recent& r = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (r.type != type) {
        static std::unordered_map<const std::type_info*, KindLists> kinds;
        r = {type, &kinds[type]};  // a map's entries stay where they are
    }
    KindLists& kind = *r.kind;
    if (kind.offsets.size() < S().typeLists.size()) CastForNewLists(kind, b);
    return kind;
}

void ListInTypeLists(Behaviour* b, std::uint64_t& bits) {
    auto& lists = S().typeLists;
    if (lists.empty()) return;
    auto* base = reinterpret_cast<char*>(b);
    for (const KindLists::Listed& l : KindListsOf(b).listed) {
        auto& list = *lists[l.list];
        list.entries.push_back({b, base + l.offset, b->CreationSerial()});
        if (list.index < 64) bits |= std::uint64_t{1} << list.index;
    }
}

void UnlistFromTypeLists(Behaviour* b, std::uint64_t bits) {
    auto& lists = S().typeLists;
    auto unlist = [b](detail::TypeList& list) {
        // Entries are in creation order, so the behaviour is found by its serial.
        auto& entries = list.entries;
        const std::size_t at = FirstNotBelow(entries, b->CreationSerial());
        if (at == entries.size() || entries[at].behaviour != b) return;
        entries[at].behaviour = nullptr;
        if (++list.holes * 8 < entries.size()) return;
        std::erase_if(entries, [](const detail::TypeList::Entry& e) { return e.behaviour == nullptr; });
        list.holes = 0;
    };
    // A list's index is its place among the lists: the first 64 go by the behaviour's bits,
    // any after them are all looked through.
    for (; bits != 0; bits &= bits - 1) {
        const auto index = static_cast<std::size_t>(std::countr_zero(bits));
        if (index < lists.size()) unlist(*lists[index]);
    }
    for (std::size_t i = 64; i < lists.size(); ++i) unlist(*lists[i]);
}

void Multiply(const float a[6], const float b[6], float out[6]) {
    // [a0 a2 a4; a1 a3 a5] * [b0 b2 b4; b1 b3 b5]
    const float r0 = a[0] * b[0] + a[2] * b[1];
    const float r1 = a[1] * b[0] + a[3] * b[1];
    const float r2 = a[0] * b[2] + a[2] * b[3];
    const float r3 = a[1] * b[2] + a[3] * b[3];
    const float r4 = a[0] * b[4] + a[2] * b[5] + a[4];
    const float r5 = a[1] * b[4] + a[3] * b[5] + a[5];
    out[0] = r0; out[1] = r1; out[2] = r2; out[3] = r3; out[4] = r4; out[5] = r5;
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// The turn and scale part of an object's local matrix, [a c; b d] as m[0..3].
void ComputeLocalLinear(const SceneObject& go, float m[6]) {
    const Vector3 e = go.localAngles();
    const Vector3 s = go.localScale();
    // cos 0 is 1 and sin 0 is 0 to the bit (with the sign of the zero), so an object that is
    // not turned skips the calls and gets the same floats.
    float c = 1;
    float sn = Radians(e.z);
    if (e.z != 0) {
        c = std::cos(sn);
        sn = std::sin(sn);
    }
    // A half turn about x or y mirrors the plane; other tilts squash it.
    const float sx = e.y == 0 ? s.x : s.x * std::cos(Radians(e.y));
    const float sy = e.x == 0 ? s.y : s.y * std::cos(Radians(e.x));
    m[0] = c * sx; m[1] = sn * sx; m[2] = -sn * sy; m[3] = c * sy;
}

// Takes `go` out of a list of children (or of the top objects), where it is once. The search
// runs from the end: an object made a moment ago is the last one there.
void Unlink(SceneObject::ObjectList& list, const SceneObject* go) {
    for (auto it = list.end(); it != list.begin();)
        if (*--it == go) {
            list.erase(it);
            return;
        }
}

// A point of a parent's local space `m` in the world, at depth `z`.
Vector3 PlaceUnder(const float* m, const Vector3& local, float z) {
    return {m[0] * local.x + m[2] * local.y + m[4], m[1] * local.x + m[3] * local.y + m[5], z};
}

}  // namespace

namespace detail {
std::ptrdiff_t KindCasts::Add(const std::type_info* kind, std::ptrdiff_t offset) {
    if ((used + 1) * 2 > size) {
        Slot* old = slots;
        const std::size_t oldSize = size;
        size = oldSize ? oldSize * 2 : 16;
        slots = new Slot[size];
        used = 0;
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].kind) Add(old[i].kind, old[i].offset);
        delete[] old;
    }
    const std::size_t mask = size - 1;
    std::size_t i = (reinterpret_cast<std::uintptr_t>(kind) >> 4) & mask;
    while (slots[i].kind) i = (i + 1) & mask;
    slots[i] = {kind, offset};
    ++used;
    return offset;
}

namespace {
// The lists noted before main, in the order their types were met.
std::vector<TypeList& (*)()>& NotedTypeLists() {
    static std::vector<TypeList& (*)()> noted;
    return noted;
}
}  // namespace

bool NoteTypeList(TypeList& (*open)()) {
    NotedTypeLists().push_back(open);
    return true;
}

TypeList& RegisterTypeList(void* (*cast)(Behaviour*)) {
    auto& s = S();
    auto list = std::make_unique<TypeList>();
    list->cast = cast;
    const std::size_t index = s.typeLists.size();
    list->index = static_cast<int>(index);
    TypeList& ref = *list;
    s.typeLists.push_back(std::move(list));
    // The behaviours already in the scene, each kind cast once (as Scene::Enter lists them).
    const std::type_info* lastKind = nullptr;
    std::ptrdiff_t offset = kNotListed;
    for (const ListEntry& e : s.behaviours) {
        Behaviour* b = e.behaviour;
        if (!b) continue;
        auto* base = reinterpret_cast<char*>(b);
        const std::type_info& kind = typeid(*b);
        if (&kind != lastKind) {
            lastKind = &kind;
            offset = KindListsOf(b).offsets[index];
        }
        if (offset != kNotListed) ref.entries.push_back({b, base + offset, b->CreationSerial()});
    }
    // Bits of behaviours already in the scene, now that the list has its index.
    if (ref.index < 64)
        for (auto& e : ref.entries) e.behaviour->typeLists_ |= std::uint64_t{1} << ref.index;
    return ref;
}
}  // namespace detail

// --- Object ----------------------------------------------------------------------------

Object::Object() {
    if (!freeIndices_.empty()) {
        index_ = freeIndices_.back();
        freeIndices_.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(registry_.size());
        registry_.push_back({});
    }
    registry_[index_].object = this;
    generation_ = registry_[index_].generation;
}

Object::Object(const Object&) : Object() {}
Object& Object::operator=(const Object&) { return *this; }

Object::~Object() {
    auto& entry = registry_[index_];
    entry.object = nullptr;
    ++entry.generation;
    if (entry.generation == 0) entry.generation = 1;
    freeIndices_.push_back(index_);
}

// --- SceneObject ------------------------------------------------------------------------

SceneObject::SceneObject(std::string name, bool isTemplate) : name_(std::move(name)), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() { BehavioursChanged(); }

SceneObject* SceneObject::Create(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), false));
    SceneObject* go = owned.get();
    S().owned.emplace(go, std::move(owned));
    S().roots.push_back(go);
    IndexName(go);
    return go;
}

SceneObject* SceneObject::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), true));
    SceneObject* go = owned.get();
    go->activeFlag_ = true;
    S().owned.emplace(go, std::move(owned));
    S().roots.push_back(go);
    return go;
}

void SceneObject::SetName(std::string name) {
    UnindexName(this);
    name_ = std::move(name);
    IndexName(this);
    if (parent_) parent_->TreeChanged();
}

void SceneObject::RefreshActiveInTree() {
    const bool now = activeFlag_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;  // then every object below is right too
    activeInTree_ = now;
    ++Scene::runningGeneration_;
    for (auto& b : behaviours_) b->objectActive_ = now;
    for (SceneObject* c : children_) c->RefreshActiveInTree();
}

void SceneObject::SetActive(bool active) {
    if (activeFlag_ == active) return;
    const bool was = activeInTree();
    activeFlag_ = active;
    LayoutInputChanged();
    // The whole subtree reads its new state before the first OnEnabled or OnDisabled runs.
    RefreshActiveInTree();
    if (was != activeInTree()) SetActiveRecursive(was);
}

void SceneObject::SetActiveRecursive(bool wasActive) {
    // Called on the subtree whose effective activity flipped.
    if (isTemplate_) return;
    std::vector<Behaviour*> list;
    for (auto& b : behaviours_) list.push_back(b.get());
    if (wasActive) {
        for (Behaviour* b : list) {
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                b->OnDisabled();
            }
            b->StopAllTasks();
        }
    } else {
        for (Behaviour* b : list) {
            Scene::Wake(b);
            if (!b->awoken_) {
                b->awoken_ = true;
                b->OnCreate();
            }
            if (b->enabled_ && !b->enableCalled_ && activeInTree()) {
                b->enableCalled_ = true;
                b->OnEnabled();
            }
        }
    }
    auto kids = children_;
    for (SceneObject* c : kids)
        if (c->activeFlag_) c->SetActiveRecursive(wasActive);
}

[[gnu::always_inline]] inline void SceneObject::Moved(std::uint8_t linear) {
    // TransformChanged(true, linear != 0) without the checks of a turn or scale in place: the
    // whole subtree's place is stale.
    const std::uint8_t stale = kStaleWorld | kStalePosition | linear;
    stale_ |= stale;
    if (moveWatched_) WakeMoveWatchers();
    if (!children_.empty() && !ChildrenMarked(stale)) SubtreeMoved(stale);
}

void SceneObject::SetLocalPosition(const Vector3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    LayoutInputChanged();
    Moved(0);
}

void SceneObject::SetPose(const Vector3& world, const Vector3& angles, const Vector3& scale) {
    const Vector3 p = parent_ ? parent_->ToLocal(world) : world;
    const bool moved = !SameBits(p, localPosition_);
    const bool turned = !SameBits(angles, localEuler_);
    const bool scaled = !SameBits(scale, localScale_);
    if (!moved && !turned && !scaled) return;
    localPosition_ = p;
    localEuler_ = angles;
    localScale_ = scale;
    if (turned || scaled) stale_ |= kStaleLocalLinear;
    if (moved || scaled) LayoutInputChanged();
    if (moved) Moved(turned || scaled ? kStaleWorldLinear : 0);
    else TurnedOrScaled();
}

void SceneObject::TransformChanged(bool moved, bool linear) {
    // The whole subtree is marked: a child's cache may be fresh while its parent's is stale.
    // A turn or a scale of this object leaves its own position where it was, and a move leaves
    // the turn and scale of every world matrix below as they were.
    const std::uint8_t linearBit = linear ? kStaleWorldLinear : 0;
    stale_ |= kStaleWorld | linearBit | (moved ? kStalePosition : 0);
    if (moved && moveWatched_) WakeMoveWatchers();
    if (children_.empty()) return;
    if (moved) SubtreeMoved(kStaleWorld | linearBit | kStalePosition);
    else ChildrenTurnedOrScaled();  // turned or scaled in place
}

[[gnu::always_inline]] inline bool SceneObject::WorldLinearBounded() const {
    // Each entry of a local turn and scale is at most the scale's size (|cos|, |sin| <= 1), and
    // each step of the product from this object up at most doubles the product of the largest
    // entries: with every entry below 2^30 and at most four objects, all stay below 2^123.
    constexpr float kAngleBound = 0x1p60f;  // degrees whose radians stay finite
    if (!(std::fabs(localScale_.x) < kLocalBound && std::fabs(localScale_.y) < kLocalBound &&
          std::fabs(localEuler_.x) < kAngleBound && std::fabs(localEuler_.y) < kAngleBound &&
          std::fabs(localEuler_.z) < kAngleBound))
        return false;
    int depth = 1;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (++depth > 4 || (p->stale_ & kStaleLocalLinear) || !p->localBounded_) return false;
    return true;
}

[[gnu::always_inline]] inline bool SceneObject::KeptAtOrigin() const {
    return !(stale_ & kStalePosition) && localPosition_.x == 0 && localPosition_.y == 0 &&
           std::isfinite(position_.x) && position_.x != 0 && std::isfinite(position_.y) && position_.y != 0;
}

[[gnu::always_inline]] inline bool SceneObject::StaysAtOrigin() const {
    if ((stale_ & kStalePosition) || localPosition_.x != 0 || localPosition_.y != 0) return false;
    // Each coordinate is (m0 * 0 + m2 * 0) + m4 with the parent's world matrix m, whose m4 and
    // m5 a turn or a scale of the parent leaves as they were. While m0..m3 are finite the sum
    // of the products is a zero, and a zero added to a number other than zero leaves it as it
    // is: a kept place that is finite and off both axes was m4, m5 and stays so.
    if (KeptAtOrigin() && parent_->WorldLinearBounded()) return true;
    // Otherwise the place the next read would find, worked out as it will be.
    const Vector3 p = PlaceUnder(parent_->AffineWorld(), localPosition_, position_.z);
    return SameBits(p, position_);
}

void SceneObject::ChildrenTurnedOrScaled() {
    // Turned or scaled in place: a child at this object's origin (a trail, say) turns and grows
    // with it but mostly stays where it was. One that sleeps until it moves is woken only if
    // its position is no longer the one it had, to the bit. Most often (a chip's glow and
    // trail) no child has children and each watcher's kept place is plainly its parent's
    // origin: those are marked here, without a call; from the first other child on, the
    // children are seen to one by one below.
    constexpr std::uint8_t below = kStaleWorld | kStaleWorldLinear | kStalePosition;
    SceneObject* const* c = children_.data();
    SceneObject* const* const end = c + children_.size();
    for (; c != end; ++c) {
        SceneObject* child = *c;
        if (!child->children_.empty()) break;
        if (!child->moveWatched_) {
            child->stale_ |= below;
        } else if (child->KeptAtOrigin() && WorldLinearBounded()) {
            child->stale_ |= kStaleWorld | kStaleWorldLinear;
        } else {
            break;
        }
    }
    if (c != end) ChildrenTurnedOrScaledFrom(static_cast<std::size_t>(c - children_.data()));
}

void SceneObject::ChildrenTurnedOrScaledFrom(std::size_t first) {
    constexpr std::uint8_t below = kStaleWorld | kStaleWorldLinear | kStalePosition;
    for (std::size_t i = first; i < children_.size(); ++i) {
        SceneObject* c = children_[i];
        if (c->moveWatched_ && c->StaysAtOrigin()) {
            c->stale_ |= kStaleWorld | kStaleWorldLinear;
        } else {
            c->stale_ |= below;
            if (c->moveWatched_) c->WakeMoveWatchers();
        }
        if (!c->children_.empty()) c->SubtreeMoved(below);
    }
}

void SceneObject::SubtreeMoved(std::uint8_t stale) {
    if (ChildrenMarked(stale)) return;  // marked already, and nothing more to do below
    // The children are marked first: most (a chip's trail and glow) have nothing below them and
    // nobody waiting for them to move, and need nothing more.
    bool further = false;
    for (SceneObject* c : children_) {
        c->stale_ |= stale;
        further |= c->moveWatched_ || !c->children_.empty();
    }
    if (further) SubtreeMovedFurther(stale);
    else stale_ |= static_cast<std::uint8_t>(stale << kMarkShift);
}

void SceneObject::SubtreeMovedFurther(std::uint8_t stale) {
    for (SceneObject* c : children_) {
        if (c->moveWatched_) c->WakeMoveWatchers();
        if (!c->children_.empty()) c->SubtreeMoved(stale);
    }
}

namespace {
// The behaviours asleep until the interface's layout changes (SceneObject::WakeOnLayout).
std::vector<Ref<Behaviour>>& LayoutSleepers() {
    static std::vector<Ref<Behaviour>> sleepers;
    return sleepers;
}
}  // namespace

void SceneObject::WakeOnLayout(Behaviour* sleeper) {
    auto& sleepers = LayoutSleepers();
    for (const Ref<Behaviour>& w : sleepers)
        if (w.Get() == sleeper) return;
    sleepers.emplace_back(sleeper);
    layoutSleepers_ = true;
}

void SceneObject::WakeLayoutSleepers() {
    // Waking only flips the sleepers' flags: none of them can ask again meanwhile.
    auto& sleepers = LayoutSleepers();
    layoutSleepers_ = false;
    for (const Ref<Behaviour>& w : sleepers)
        if (Behaviour* b = w.Get()) b->WakeFrames();
    sleepers.clear();
}

void SceneObject::WakeMoveWatchers() {
    moveWatched_ = false;
    for (auto& b : behaviours_)
        if (b->wakeOnMove_) b->WakeFrames();
}

const float* SceneObject::LocalAffine() const {
    if (stale_ & kStaleLocalLinear) {
        ComputeLocalLinear(*this, local_);
        stale_ &= ~kStaleLocalLinear;
        localBounded_ = std::fabs(local_[0]) < kLocalBound && std::fabs(local_[1]) < kLocalBound &&
                        std::fabs(local_[2]) < kLocalBound && std::fabs(local_[3]) < kLocalBound;
    }
    local_[4] = localPosition_.x;
    local_[5] = localPosition_.y;
    return local_;
}

[[gnu::always_inline]] inline void SceneObject::TranslateUp(const SceneObject* parent, float& x, float& y) {
    for (const SceneObject* p = parent; p; p = p->parent_) {
        const float* a = p->LocalAffine();
        const float r4 = a[0] * x + a[2] * y + a[4];
        const float r5 = a[1] * x + a[3] * y + a[5];
        x = r4;
        y = r5;
    }
}

const float* SceneObject::ComposeWorld() const {
    // From this object up: the product is grouped as it always was, so the floats agree.
    if (stale_ & kStaleWorldLinear) {
        stale_ &= ~(kStaleWorld | kStaleWorldLinear);
        UnmarkAbove();
        std::memcpy(world_, LocalAffine(), sizeof world_);
        for (const SceneObject* p = parent_; p; p = p->parent_) Multiply(p->LocalAffine(), world_, world_);
        return world_;
    }
    // Only positions changed on the way up: the turn and scale part stands, and the
    // translation takes the same steps as in the whole product.
    return WorldTranslation();
}

const float* SceneObject::WorldTranslation() const {
    // The translation never reads the turn and scale of this object itself.
    if (stale_ & kStaleWorld) {
        stale_ &= ~kStaleWorld;
        UnmarkAbove();
        float t4 = localPosition_.x;
        float t5 = localPosition_.y;
        TranslateUp(parent_, t4, t5);
        world_[4] = t4;
        world_[5] = t5;
    }
    return world_;
}

void SceneObject::RefreshPosition() const {
    stale_ &= ~kStalePosition;
    UnmarkAbove();
    const SceneObject* q = parent_;
    if (!q) {
        position_ = localPosition_;
        return;
    }
    // At the parent's origin (a chip's trail), m0 * x + m2 * y is a zero for any finite m0 and
    // m2, and a zero added to a translation that is not itself a zero (nor NaN) leaves it as it
    // is: the place is the parent's world translation. The parent's turn and scale need only be
    // known finite: composed already and looked at (a falling chip), or bounded (a popping chip
    // spins every frame, and its new sines and cosines are not worked out for this read).
    constexpr std::uint8_t kTurnedOrScaled = kStaleLocalLinear | kStaleWorldLinear;
    if (localPosition_.x == 0 && localPosition_.y == 0 &&
        ((q->stale_ & kStaleWorldLinear) == 0
             ? std::isfinite(q->world_[0]) && std::isfinite(q->world_[1]) && std::isfinite(q->world_[2]) &&
                   std::isfinite(q->world_[3])
             : (q->stale_ & kTurnedOrScaled) == kTurnedOrScaled && q->localEuler_.z != 0 &&
                   q->WorldLinearBounded())) {
        // The parent's translation and this object's depth in one walk up: the same steps and
        // sums as WorldTranslation and the loop below.
        float z = localPosition_.z + q->localPosition_.z;
        float t4 = q->world_[4];
        float t5 = q->world_[5];
        if (q->stale_ & kStaleWorld) {
            q->stale_ &= ~kStaleWorld;
            q->UnmarkAbove();
            t4 = q->localPosition_.x;
            t5 = q->localPosition_.y;
            for (const SceneObject* p = q->parent_; p; p = p->parent_) {
                if (p->stale_ & kStaleLocalLinear) p->LocalAffine();
                const float* a = p->local_;
                const float r4 = a[0] * t4 + a[2] * t5 + p->localPosition_.x;
                const float r5 = a[1] * t4 + a[3] * t5 + p->localPosition_.y;
                t4 = r4;
                t5 = r5;
                z += p->localPosition_.z;
            }
            q->world_[4] = t4;
            q->world_[5] = t5;
        } else {
            for (const SceneObject* p = q->parent_; p; p = p->parent_) z += p->localPosition_.z;
        }
        // Neither a zero nor NaN: the size's bits lie in [1, those of infinity].
        const auto placeable = [](float t) {
            return (std::bit_cast<std::uint32_t>(t) & 0x7fffffffu) - 1u < 0x7f800000u;
        };
        if (placeable(t4) && placeable(t5)) {
            position_ = {t4, t5, z};
            return;
        }
    }
    float z = localPosition_.z;
    for (const SceneObject* p = q; p; p = p->parent_) z += p->localPosition_.z;
    position_ = PlaceUnder(q->AffineWorld(), localPosition_, z);
}

Vector3 SceneObject::LocalToWorld(const Vector3& local) const {
    const float* m = AffineWorld();
    return {m[0] * local.x + m[2] * local.y + m[4], m[1] * local.x + m[3] * local.y + m[5], position().z + local.z};
}

[[gnu::always_inline]] inline Vector3 SceneObject::ToLocal(const Vector3& world) const {
    const float* m = AffineWorld();
    const float det = m[0] * m[3] - m[2] * m[1];
    if (std::fabs(det) < 1e-12f) return {};
    const float dx = world.x - m[4];
    const float dy = world.y - m[5];
    const float x = m[3] * dx - m[2] * dy;
    const float y = -m[1] * dx + m[0] * dy;
    // A parent that is not turned or scaled (a cell) has a determinant of exactly 1, and a
    // division by 1 gives back every float as it is, NaN and the sign of a zero included.
    if (det == 1.0f) return {x, y, world.z - position().z};
    return {x / det, y / det, world.z - position().z};
}

Vector3 SceneObject::WorldToLocal(const Vector3& world) const { return ToLocal(world); }

void SceneObject::SetPosition(const Vector3& world) { SetLocalPosition(parent_ ? parent_->ToLocal(world) : world); }

float SceneObject::WorldRotationZ() const {
    float r = localEuler_.z;
    for (const SceneObject* p = parent_; p; p = p->parent_) r += p->localEuler_.z;
    return r;
}

void SceneObject::SetWorldRotationZ(float degrees) {
    float parentRot = 0;
    for (const SceneObject* p = parent_; p; p = p->parent_) parentRot += p->localEuler_.z;
    Vector3 e = localEuler_;
    e.z = degrees - parentRot;
    SetLocalAngles(e);
}

Vector3 SceneObject::worldScale() const {
    Vector3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const bool was = activeInTree();
    Vector3 world{};
    float worldRot = 0;
    Vector3 oldScale{};
    if (worldPositionStays) {
        world = position();
        worldRot = WorldRotationZ();
        oldScale = worldScale();
    }
    LayoutInputChanged();
    if (parent_) parent_->LayoutInputChanged();
    if (parent) parent->LayoutInputChanged();
    if (parent_) {
        Unlink(parent_->children_, this);
        parent_->TreeChanged();
    } else {
        Unlink(S().roots, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->TreeChanged();
        // A new child, not yet marked; and its parent now has a child below it.
        parent_->stale_ &= ~kChildrenMarked;
        parent_->UnmarkAbove();
    } else {
        S().roots.push_back(this);
    }
    TransformChanged(true, true);
    RefreshActiveInTree();
    if (worldPositionStays) {
        SetPosition(world);
        SetWorldRotationZ(worldRot);
        Vector3 ps = parent_ ? parent_->worldScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(oldScale.x, ps.x), div(oldScale.y, ps.y), div(oldScale.z, ps.z)});
    }
    if (was != activeInTree()) SetActiveRecursive(was);
}

int SceneObject::OrderAmongSiblings() const {
    const auto& list = parent_ ? parent_->children_ : S().roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetOrderAmongSiblings(int index) {
    auto& list = parent_ ? parent_->children_ : S().roots;
    LayoutInputChanged();
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (parent_) parent_->TreeChanged();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
        if (SceneObject* g = c->FindChild(name)) return g;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* b = behaviour.get();
    b->sceneObject_ = this;
    b->objectActive_ = activeInTree_;
    behaviours_.push_back(std::move(behaviour));
    BehavioursChanged();
    LayoutInputChanged();
    if (isTemplate_) return;
    Scene::Enter(b);
    if (activeInTree()) {
        b->awoken_ = true;
        b->OnCreate();
        if (b->enabled_ && !b->destroyPending_ && activeInTree() && !b->enableCalled_) {
            b->enableCalled_ = true;
            b->OnEnabled();
        }
    }
}

SceneObject* SceneObject::CloneTemplate(const SceneObject* original, SceneObject* parent) {
    if (!original) return nullptr;
    // Build the whole copy first, then wake its behaviours, so that OnCreate finds its siblings.
    struct Pending {
        SceneObject* go;
        std::unique_ptr<Behaviour> b;
        Behaviour* raw;
    };
    auto countBehaviours = [](auto& self, const SceneObject* src) -> std::size_t {
        std::size_t n = src->behaviours_.size();
        for (const SceneObject* c : src->children_) n += self(self, c);
        return n;
    };
    // Kept from one copy to the next; a copy made by the OnCreate of another's takes its own.
    static std::vector<std::vector<Pending>> spare;
    std::vector<Pending> pending;
    if (!spare.empty()) {
        pending = std::move(spare.back());
        spare.pop_back();
    }
    pending.reserve(countBehaviours(countBehaviours, original));
    // Object by object from the top, each before the objects below it. A copy below the top
    // goes straight under its parent: what hanging it there from the top of the scene did to
    // an object still without behaviours or children.
    auto copy = [&pending](auto& self, const SceneObject* src, SceneObject* dstParent) -> SceneObject* {
        auto owned = std::unique_ptr<SceneObject>(new SceneObject(src->name_, false));
        SceneObject* go = owned.get();
        auto& s = S();
        s.owned.emplace(go, std::move(owned));
        NameIndex::AddCopy(go, src);
        go->localPosition_ = src->localPosition_;
        go->localEuler_ = src->localEuler_;
        go->localScale_ = src->localScale_;
        go->activeFlag_ = src->activeFlag_;
        if (dstParent) {
            go->parent_ = dstParent;
            dstParent->children_.push_back(go);
            dstParent->TreeChanged();
            go->activeInTree_ = go->activeFlag_ && dstParent->activeInTree_;
            ++Scene::runningGeneration_;
        } else {
            s.roots.push_back(go);
            go->activeInTree_ = go->activeFlag_;
            ++Scene::runningGeneration_;
        }
        go->behaviours_.reserve(src->behaviours_.size());
        for (auto& b : src->behaviours_) {
            std::unique_ptr<Behaviour> c = b->Clone();
            Behaviour* raw = c.get();
            pending.push_back({go, std::move(c), raw});
        }
        go->children_.reserve(src->children_.size());
        for (const SceneObject* c : src->children_) self(self, c, go);
        return go;
    };
    SceneObject* root = copy(copy, original, nullptr);
    if (parent) root->SetParent(parent, false);
    // Attach without waking, then wake in order.
    for (auto& p : pending) {
        Behaviour* b = p.raw;
        b->sceneObject_ = p.go;
        b->objectActive_ = p.go->activeInTree_;
        b->awoken_ = false;
        b->started_ = false;
        b->enableCalled_ = false;
        b->destroyPending_ = false;
        b->dormant_ = false;
        b->noFrameHandler_ = false;
        b->noAfterFrameHandler_ = false;
        b->framesAsleep_ = false;
        b->offFrameLists_ = false;
        b->wakeOnMove_ = false;
        b->wakeAt_ = -1;
        b->typeLists_ = 0;
        p.go->behaviours_.push_back(std::move(p.b));
        p.go->BehavioursChanged();
        Scene::Enter(b);
    }
    for (auto& p : pending) {
        Behaviour* b = p.raw;
        if (!b->sceneObject_->activeInTree() || b->awoken_) continue;
        b->awoken_ = true;
        b->OnCreate();
        if (b->enabled_ && !b->enableCalled_ && b->sceneObject_->activeInTree()) {
            b->enableCalled_ = true;
            b->OnEnabled();
        }
    }
    pending.clear();
    spare.push_back(std::move(pending));
    return root;
}

namespace {
void CollectSubtree(SceneObject* go, std::vector<SceneObject*>& out) {
    out.push_back(go);
    for (SceneObject* c : go->children()) CollectSubtree(c, out);
}

// A list the destruction of a subtree fills, kept from one destruction to the next, so that
// going objects cost no allocations; a destruction begun by the handlers of another takes a
// list of its own.
template <class T>
class ScratchList {
public:
    ScratchList() {
        if (spare_.empty()) return;
        list = std::move(spare_.back());
        spare_.pop_back();
    }
    ~ScratchList() {
        list.clear();
        spare_.push_back(std::move(list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T> list;

private:
    static inline std::vector<std::vector<T>> spare_;
};
}  // namespace

void Scene::DestroyTreeNow(SceneObject* go) {
    auto& s = S();
    ScratchList<SceneObject*> scratch;
    std::vector<SceneObject*>& subtree = scratch.list;
    CollectSubtree(go, subtree);
    for (SceneObject* g : subtree) {
        g->destroyPending_ = true;
        g->LayoutInputChanged();
    }
    if (go->parent_) go->parent_->LayoutInputChanged();
    // Behaviours hear OnDisabled and OnDestroyed while the whole subtree still exists.
    ScratchList<Ref<Behaviour>> going;
    for (SceneObject* g : subtree) {
        std::vector<Ref<Behaviour>>& list = going.list;
        list.clear();
        for (auto& b : g->behaviours_) list.emplace_back(b.get());
        for (auto& ref : list)
            if (Behaviour* b = ref.Get()) TeardownBehaviour(b);
    }
    if (SceneObject* p = go->parent_) {
        Unlink(p->children_, go);
        p->TreeChanged();
    } else {
        Unlink(s.roots, go);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* g = *it;
        UnindexName(g);
        s.owned.erase(g);
    }
}

void Scene::TeardownBehaviour(Behaviour* b) {
    b->destroyPending_ = true;
    ++runningGeneration_;
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisabled();
    }
    // Most behaviours that go have no task: the scheduler is not asked then.
    if (b->liveTasks_ != 0) b->StopAllTasks();
    if (b->awoken_) {
        b->awoken_ = false;
        b->OnDestroyed();
    }
    if (b->liveTasks_ != 0) b->StopAllTasks();
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    auto mark = [](auto& self, SceneObject* g) -> void {
        g->destroyPending_ = true;
        g->LayoutInputChanged();
        for (SceneObject* c : g->children_) self(self, c);
    };
    mark(mark, object);
    S().pendingObjects.push_back(object);
}

void SceneObject::DestroyNow(SceneObject* object) {
    if (!object) return;
    Scene::DestroyTreeNow(object);
}

SceneObject* SceneObject::Find(std::string_view name) {
    auto& index = S().byName;
    auto it = index.find(std::string(name));
    if (it == index.end()) return nullptr;
    for (SceneObject* g : it->second)
        if (g->activeInTree()) return g;
    return nullptr;
}

bool SceneObject::Send(std::string_view message, bool requireReceiver) {
    // The behaviours as they stand now hear it, each unless it is gone by its turn; the list is
    // on the stack for an object of a usual size.
    constexpr std::size_t kOnStack = 16;
    Ref<Behaviour> onStack[kOnStack];
    std::vector<Ref<Behaviour>> onHeap;
    const std::size_t count = behaviours_.size();
    Ref<Behaviour>* list = onStack;
    if (count > kOnStack) {
        onHeap.resize(count);
        list = onHeap.data();
    }
    for (std::size_t i = 0; i < count; ++i) list[i] = behaviours_[i].get();
    bool handled = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i].Get();
        if (!b || b->destroyPending_) continue;
        if (b->ReceiveMessage(message)) handled = true;
    }
    if (!handled && requireReceiver)
        Log::Error("message \"" + std::string(message) + "\" sent to \"" + name_ + "\" has no receiver");
    return handled;
}

// --- Behaviour -------------------------------------------------------------------------

Behaviour::Behaviour() = default;

Behaviour::Behaviour(const Behaviour& other) : Object(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() {
    if (liveTasks_ != 0) Scheduler::Instance().StopAllOf(this);  // most behaviours that go have none
    if (serial_ == 0) return;  // never entered play (a template's behaviour)
    if (!started_) {
        ClearEntry(S().unstarted, serial_);
    } else if (!offFrameLists_) {
        if (!noFrameHandler_) ClearEntry(S().onFrame, serial_);
        if (!noAfterFrameHandler_) ClearEntry(S().onAfterFrame, serial_);
    }
    UnlistFromTypeLists(this, typeLists_);
    ++Scene::runningGeneration_;
    auto& s = S();
    if (allIndex_ < s.behaviours.size() && s.behaviours[allIndex_].behaviour == this) {
        s.behaviours[allIndex_].behaviour = nullptr;
        ++s.behavioursHoles;
    }
}

void Behaviour::SleepFrames() {
    if (framesAsleep_) return;
    // The passes step over it; a long sleep takes it off their lists (CompactLists).
    framesAsleep_ = true;
    sleptFrame_ = Clock::frameCount();
}

void Behaviour::WakeFrames() {
    if (!framesAsleep_) return;
    framesAsleep_ = false;
    wakeOnMove_ = false;
    wakeAt_ = -1;
    if (!offFrameLists_) return;
    offFrameLists_ = false;
    if (!started_ || serial_ == 0 || destroyPending_) return;
    if (!noFrameHandler_) Relist(S().onFrame, this);
    if (!noAfterFrameHandler_) Relist(S().onAfterFrame, this);
}

namespace {
[[gnu::always_inline]] inline void SetAlarm(double at, Behaviour* b, bool call) {
    auto& s = S();
    if (s.alarmQueue.empty() || s.alarmQueue.back().at <= at) {
        s.alarmQueue.push_back({at, b, call});
        return;
    }
    s.alarms.push_back({at, b, call});
    std::push_heap(s.alarms.begin(), s.alarms.end());
}
}  // namespace

void Behaviour::WakeFramesAt(double gameTime) {
    if (!framesAsleep_ || serial_ == 0) return;
    if (wakeAt_ >= 0 && wakeAt_ <= gameTime) return;  // an earlier alarm is set already
    wakeAt_ = gameTime;
    SetAlarm(gameTime, this, false);
}

void Behaviour::AlarmAt(double gameTime) {
    if (serial_ == 0) return;
    alarmAt_ = gameTime;
    // Set again for the time it was last set for, before that rang: the queued alarm serves.
    if (alarmQueued_ == gameTime) return;
    alarmQueued_ = gameTime;
    SetAlarm(gameTime, this, true);
}

bool Behaviour::AfterFramePassWentPastSlow(std::uint64_t frame) const {
    const auto& s = S();
    if (frame == 0 || frame > s.frameStamp) return false;
    if (frame == s.frameStamp) {
        if (s.afterPassFrame != frame) return false;  // not begun yet
        if (s.passList == &s.onAfterFrame) return s.onAfterFrame[s.passIndex].serial > serial_;
    }
    for (const SceneState::CutShort& c : s.cutShort)
        if (c.frame == frame) return serial_ < c.serial;
    return true;
}

void Behaviour::WakeFramesOnMove() {
    if (!framesAsleep_ || !sceneObject_) return;
    wakeOnMove_ = true;
    sceneObject_->moveWatched_ = true;
    if (SceneObject* p = sceneObject_->parent_) p->stale_ &= ~SceneObject::kChildrenMarked;
}

void Behaviour::OnFrame() { noFrameHandler_ = true; }
void Behaviour::OnAfterFrame() { noAfterFrameHandler_ = true; }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++Scene::runningGeneration_;
    if (sceneObject_) sceneObject_->LayoutInputChanged();
    if (enabled) Scene::Wake(this);
    if (!sceneObject_ || sceneObject_->isTemplate_ || !sceneObject_->activeInTree()) return;
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        OnEnabled();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisabled();
    }
}

TaskRef Behaviour::StartTask(Task task) { return Scheduler::Instance().Start(this, std::move(task)); }

void Behaviour::StopTask(const TaskRef& task) {
    if (task.Valid() && task.Record()->owner == this) Scheduler::Instance().Stop(task.Record());
}

void Behaviour::StopAllTasks() { Scheduler::Instance().StopAllOf(this); }

bool Behaviour::ReceiveMessage(std::string_view) { return false; }

void Behaviour::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroyPending_) return;
    behaviour->destroyPending_ = true;
    ++Scene::runningGeneration_;
    S().pendingBehaviours.push_back(behaviour);
}

// --- Scene -----------------------------------------------------------------------------

void Scene::Enter(Behaviour* b) {
    auto& s = S();
    b->serial_ = s.nextSerial++;
    b->allIndex_ = static_cast<std::uint32_t>(s.behaviours.size());
    s.behaviours.push_back({b->serial_, b});
    s.unstarted.push_back({b->serial_, b});  // serials only grow: the list stays sorted
    ListInTypeLists(b, b->typeLists_);
    ++runningGeneration_;
}

void Scene::Wake(Behaviour* b) {
    if (!b->dormant_ || b->started_ || b->serial_ == 0) return;
    b->dormant_ = false;
    auto& s = S();
    // Its old place may still be in the list, emptied: the behaviour takes it back.
    if (auto it = FindEntry(s.unstarted, b->serial_); it != s.unstarted.end()) {
        it->behaviour = b;
        return;
    }
    const std::size_t at = FirstNotBelow(s.unstarted, b->serial_);
    s.unstarted.insert(s.unstarted.begin() + static_cast<std::ptrdiff_t>(at), ListEntry{b->serial_, b});
    if (s.firstFramePass != SIZE_MAX && at <= s.firstFramePass) ++s.firstFramePass;
}

void Scene::Frame() {
    auto& s = S();
    s.frameStamp = ++frameStamp_;
    try {
        RunFrame();
    } catch (...) {
        // What did not run of the OnAfterFrame pass stays known to those who ask.
        if (s.afterPassFrame != s.frameStamp) s.cutShort.push_back({s.frameStamp, 0});
        else if (s.passList == &s.onAfterFrame) s.cutShort.push_back({s.frameStamp, s.onAfterFrame[s.passIndex].serial});
        framesCutShort_ = !s.cutShort.empty();
        s.passList = nullptr;
        // An alarm whose frame ended before its behaviour's place in the OnAfterFrame pass
        // rings again in the next frame.
        std::erase_if(s.calls, [&s](const SceneState::Alarm& a) {
            Behaviour* b = a.behaviour.Get();
            return !b || b->AfterFramePassWentPast(s.frameStamp);
        });
        throw;
    }
}

void Scene::RunFrame() {
    auto& s = S();
    // Notifications handed to the main thread since the last frame come first.
    MainThread::RunDue();
    // Sleepers whose time has come take their places on the passes first.
    // (The order in which they wake does not matter: each takes its own place.)
    const double now = Clock::timeAsDouble();
    auto ring = [&s](const SceneState::Alarm& alarm) {
        Behaviour* b = alarm.behaviour.Get();
        if (!b) return;
        if (alarm.call) {
            if (b->alarmQueued_ == alarm.at) b->alarmQueued_ = -1;
            if (b->alarmAt_ != alarm.at) return;
            b->alarmAt_ = -1;
            s.calls.push_back(alarm);
        } else if (b->framesAsleep_ && b->wakeAt_ == alarm.at) {
            b->WakeFrames();
        }
    };
    while (!s.alarmQueue.empty() && s.alarmQueue.front().at <= now) {
        const SceneState::Alarm alarm = s.alarmQueue.front();
        s.alarmQueue.pop_front();
        ring(alarm);
    }
    while (!s.alarms.empty() && s.alarms.front().at <= now) {
        std::pop_heap(s.alarms.begin(), s.alarms.end());
        const SceneState::Alarm alarm = s.alarms.back();
        s.alarms.pop_back();
        ring(alarm);
    }
    for (std::size_t k = 0; k < s.calls.size(); ++k) {
        Behaviour* b = s.calls[k].behaviour.Get();
        if (b && !b->destroyPending_) b->OnAlarm();
    }
    // Only behaviours that were in the scene when the frame began take part in it.
    const std::uint64_t serialLimit = s.nextSerial;
    std::size_t& i = s.firstFramePass;
    for (i = 0; i < s.unstarted.size() && s.unstarted[i].serial < serialLimit; ++i) {
        Behaviour* b = s.unstarted[i].behaviour;
        if (!b || b->destroyPending_) continue;
        if (!b->IsRunning()) {
            // Behaviours of hidden pages wait off the list until Wake puts them back.
            b->dormant_ = true;
            s.unstarted[i].behaviour = nullptr;
            s.unstartedHoles = true;
            continue;
        }
        b->started_ = true;
        s.unstarted[i].behaviour = nullptr;
        s.unstartedHoles = true;
        // Every started behaviour is listed until its first call of an empty default handler,
        // unless it was put to sleep before it started.
        if (b->framesAsleep_) {
            b->offFrameLists_ = true;
        } else {
            InsertSorted(s.onFrame, b);
            InsertSorted(s.onAfterFrame, b);
        }
        b->OnFirstFrame();
    }
    i = SIZE_MAX;
    std::size_t updated = 0;
    // Entries are cleared while a pass runs, and inserted by WakeFrames (which keeps the
    // pass's place), never removed: the pass walks by index.
    auto pass = [&s, &updated](std::vector<ListEntry>& list, void (Behaviour::*handler)(), bool Behaviour::*none, bool& holes) {
        s.passList = &list;
        for (std::size_t at = 0; at < list.size(); ++at) {
            Behaviour* b = list[at].behaviour;
            if (!b || !b->RunsInPass()) continue;
            s.passIndex = at;
            (b->*handler)();
            at = s.passIndex;  // moved on if a woken behaviour went in before it
            Behaviour* after = list[at].behaviour;  // cleared if the handler destroyed it
            if (after && after->*none) {
                list[at].behaviour = nullptr;
                holes = true;
            } else {
                ++updated;
            }
        }
        s.passList = nullptr;
    };
    pass(s.onFrame, &Behaviour::OnFrame, &Behaviour::noFrameHandler_, s.onFrameHoles);
    Scheduler::Instance().ResumeDue();
    s.afterPassFrame = s.frameStamp;
    if (afterPassHook_) afterPassHook_();
    pass(s.onAfterFrame, &Behaviour::OnAfterFrame, &Behaviour::noAfterFrameHandler_, s.onAfterFrameHoles);
    s.updatedLastFrame = updated;
    // End of frame: destructions, including those that OnDestroyed asks for.
    // The lists of those going now and those asked for meanwhile trade places, each keeping
    // its storage from frame to frame.
    while (!s.pendingObjects.empty() || !s.pendingBehaviours.empty()) {
        auto& objects = s.goingObjects;
        objects.clear();
        objects.swap(s.pendingObjects);
        for (auto& ref : objects)
            if (SceneObject* g = ref.Get()) DestroyTreeNow(g);
        auto& behaviours = s.goingBehaviours;
        behaviours.clear();
        behaviours.swap(s.pendingBehaviours);
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            TeardownBehaviour(b);
            SceneObject* go = b->sceneObject_;
            std::erase_if(go->behaviours_, [b](const std::unique_ptr<Behaviour>& p) { return p.get() == b; });
            go->BehavioursChanged();
            go->LayoutInputChanged();
        }
    }
    s.calls.clear();
    CompactLists();
}

void Scene::CompactLists(bool all) {
    auto& s = S();
    // Now and then, behaviours that have slept a while leave the passes' lists altogether;
    // WakeFrames puts them back. A short nap (a trail waiting for its oldest point) keeps its
    // place, so waking stays cheap. The list of every behaviour loses its emptied entries at
    // the same time (or when the scene is cleared): until then they are stepped over, and a
    // search by serial still finds its way, the serials staying in order.
    constexpr std::int64_t kLongSleep = 8;
    const std::int64_t frame = Clock::frameCount();
    if (++s.framesSinceSweep >= kLongSleep || all) {
        s.framesSinceSweep = 0;
        // The list of every behaviour closes up only once half of it is holes: each behaviour
        // knows its place in it until then, and takes its new place here.
        if (s.behavioursHoles != 0 && (all || s.behavioursHoles * 2 >= s.behaviours.size())) {
            // Those before the first hole stay where they are and are not written to: in a
            // process forked from this one, the behaviours of the screen are then not copied.
            std::size_t kept = 0;
            for (std::size_t at = 0; at < s.behaviours.size(); ++at) {
                const ListEntry e = s.behaviours[at];
                if (!e.behaviour) continue;
                if (kept != at) {
                    e.behaviour->allIndex_ = static_cast<std::uint32_t>(kept);
                    s.behaviours[kept] = e;
                }
                ++kept;
            }
            s.behaviours.resize(kept);
            s.behavioursHoles = 0;
        }
        // The long sleepers go with the emptied entries.
        auto goes = [frame](const ListEntry& e) {
            Behaviour* b = e.behaviour;
            if (!b) return true;
            if (!b->framesAsleep_ || frame - b->sleptFrame_ < kLongSleep) return false;
            b->offFrameLists_ = true;
            return true;
        };
        std::erase_if(s.onFrame, goes);
        std::erase_if(s.onAfterFrame, goes);
        s.onFrameHoles = false;
        s.onAfterFrameHoles = false;
    }
    // Otherwise a list loses its emptied entries at the end of a frame that made some.
    auto empty = [](const ListEntry& e) { return e.behaviour == nullptr; };
    auto closeUp = [&empty](std::vector<ListEntry>& list, bool& holes) {
        if (!holes) return;
        std::erase_if(list, empty);
        holes = false;
    };
    closeUp(s.unstarted, s.unstartedHoles);
    closeUp(s.onFrame, s.onFrameHoles);
    closeUp(s.onAfterFrame, s.onAfterFrameHoles);
}

std::size_t Scene::UpdatedLastFrame() { return S().updatedLastFrame; }

void Scene::ReserveNames(std::size_t names) { S().byName.reserve(names); }

void Scene::OpenEveryList() {
    // Opening one may not note another: the types were all noted before main.
    const auto noted = detail::NotedTypeLists();
    for (detail::TypeList& (*open)() : noted) open();
}

void Scene::Clear() {
    auto& s = S();
    auto roots = s.roots;
    for (SceneObject* g : roots)
        if (!g->isTemplate_) DestroyTreeNow(g);
    roots = s.roots;
    for (SceneObject* g : roots) DestroyTreeNow(g);
    s.pendingObjects.clear();
    s.pendingBehaviours.clear();
    s.alarms.clear();
    s.alarmQueue.clear();
    s.calls.clear();
    s.cutShort.clear();
    framesCutShort_ = false;
    Scheduler::Instance().Clear();
    MainThread::Clear();
    CompactLists(true);
}

std::size_t Scene::ObjectCount() { return S().owned.size(); }
const std::vector<Behaviour*>& Scene::Behaviours() {
    auto& s = S();
    s.behavioursView.clear();
    for (const ListEntry& e : s.behaviours)
        if (e.behaviour) s.behavioursView.push_back(e.behaviour);
    return s.behavioursView;
}
const SceneObject::ObjectList& Scene::RootObjects() { return S().roots; }

}  // namespace host
