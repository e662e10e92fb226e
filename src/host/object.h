#pragma once

#include <bit>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/kept_blocks.h"
#include "host/task.h"
#include "host/vector.h"

namespace host {

class SceneObject;
class Behaviour;
class Scene;

namespace detail {
// The behaviours of the scene that are of one type, in creation order, kept up to date as
// behaviours enter and leave the scene, so that FindAll costs that type's behaviours only.
// A behaviour that leaves leaves a hole (its entry without a behaviour, its serial kept, so
// that the list stays sorted); the holes are closed up once they are an eighth of the list.
struct TypeList {
    struct Entry {
        Behaviour* behaviour;  // nullptr: a hole
        void* typed;  // the same behaviour as the type asked for
        std::uint64_t serial;  // the behaviour's creation serial: the list is found through without it
    };
    std::vector<Entry> entries;
    std::size_t holes = 0;
    void* (*cast)(Behaviour*) = nullptr;
    int index = 0;
};
TypeList& RegisterTypeList(void* (*cast)(Behaviour*));
// Notes a list that FindAll or FindFirst may ask for, for Scene::OpenEveryList; true.
bool NoteTypeList(TypeList& (*open)());

// What dynamic_cast from a behaviour to one type gives, kept by the behaviour's kind (its
// type_info): every behaviour of a kind sits at the same offset from the type, so each pair
// of kind and type is cast once. An open-addressed table; a kind not found yet is cast and
// added by Add.
struct KindCasts {
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* kind = nullptr;
        std::ptrdiff_t offset = kNone;
    };
    // A power of two long, at most half full. Never freed, so that a lookup stays safe while
    // the program's statics are torn down.
    Slot* slots = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
    std::ptrdiff_t Add(const std::type_info* kind, std::ptrdiff_t offset);
};
// dynamic_cast<T*>(b) for a behaviour that is not null, through T's table.
template <class T>
T* KindCast(Behaviour* b);
}  // namespace detail

// Base of everything in the scene that others may hold a weak reference to.
class Object {
public:
    virtual ~Object();
    Object(const Object&);             // a copy is a new object with an identity of its own
    Object& operator=(const Object&);  // keeps this object's identity

    std::uint32_t InstanceIndex() const { return index_; }
    std::uint32_t InstanceGeneration() const { return generation_; }

    // Scene objects and behaviours come and go by the hundred in a busy frame: the memory of
    // one that goes is kept for the next of the same size.
    static void* operator new(std::size_t size) { return detail::KeptBlocks::New(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::KeptBlocks::Delete(block, size); }

    // The live object behind an index and generation, or nullptr once it is gone.
    static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
        if (index >= registry_.size()) return nullptr;
        const RegistryEntry& e = registry_[index];
        return e.generation == generation ? e.object : nullptr;
    }

protected:
    Object();

private:
    struct RegistryEntry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Every live object by index; a weak reference reads through it on every use, so it is
    // inline here rather than behind a call.
    static inline std::vector<RegistryEntry> registry_;
    static inline std::vector<std::uint32_t> freeIndices_;

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A weak reference: reads as none once its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit, like a pointer
        if (object) {
            index_ = object->InstanceIndex();
            generation_ = object->InstanceGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like the pointer it stands for

    template <class U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: never set
};

// A scene object: a node with a transform, children in sibling order and behaviours.
class SceneObject final : public Object {
public:
    // A list of objects (an object's children, the objects at the top of the scene).
    using ObjectList = std::vector<SceneObject*, detail::KeptAllocator<SceneObject*>>;

    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);

    // Active flag of this object, and whether it and all its parents are active.
    bool activeFlag() const { return activeFlag_; }
    bool activeInTree() const { return activeInTree_; }
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    // Hangs this object under `parent` (nullptr: the top of the scene). With
    // `worldPositionStays` the object keeps its place in the world.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const ObjectList& children() const { return children_; }
    int OrderAmongSiblings() const;
    void SetOrderAmongSiblings(int index);
    // A child by name, searched depth first; nullptr when none.
    SceneObject* FindChild(std::string_view name) const;
    // Changes whenever the objects below this one change: one is hung here or taken away,
    // renamed or put in another order, or destroyed. Differs from every other object's: what
    // was found below by name holds while it stays.
    std::uint64_t treeVersion() const { return treeVersion_; }

    // Transform, local to the parent: position, rotation in degrees (z turns in the plane;
    // 180 about x or y mirrors) and scale.
    // The world transform is kept from one call to the next and recomputed only after this
    // object or one above it has moved, turned, scaled or changed parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Vector3 localAngles() const { return localEuler_; }
    void SetLocalAngles(const Vector3& e) {
        if (SameBits(e, localEuler_)) return;
        localEuler_ = e;
        TurnedOrScaled();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        LayoutInputChanged();
        TurnedOrScaled();
    }
    // World position and rotation.
    Vector3 position() const {
        if (stale_ & kStalePosition) RefreshPosition();
        return position_;
    }
    void SetPosition(const Vector3& world);
    // SetPosition(world), SetLocalAngles(angles) and SetLocalScale(scale) in one go, with the
    // same floats as the three calls in that order.
    void SetPose(const Vector3& world, const Vector3& angles, const Vector3& scale);
    float WorldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    Vector3 worldScale() const;
    // Maps a point of this object's local space to the world, and back.
    Vector3 LocalToWorld(const Vector3& local) const;
    Vector3 WorldToLocal(const Vector3& world) const;

    // Behaviours.
    template <class T, class... Args>
    T* AddBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        Attach(std::move(b));
        return raw;
    }
    // The first behaviour of type T in the order they were added, or nullptr. The answer is
    // kept per type until a behaviour is added to or removed from this object.
    template <class T>
    T* GetBehaviour() const {
        const void* key = TypeKey<T>();
        if (const FoundBehaviour* f = found_.Find(key)) return static_cast<T*>(f->behaviour);
        T* first = nullptr;
        for (auto& b : behaviours_)
            if (auto* t = b ? detail::KindCast<T>(b.get()) : nullptr) {
                first = t;
                break;
            }
        found_.Add({key, first});
        return first;
    }
    // Every behaviour of type T in the order they were added, kept like GetBehaviour's answer.
    // `f` must not add or remove behaviours of this object.
    // Changes whenever a behaviour is added to or removed from this object, and differs from
    // every other object's: what was found among its behaviours holds while it stays.
    std::uint64_t behavioursVersion() const { return behavioursVersion_; }
    // Raised by every change of any object's behaviours: while it stays, so does every
    // object's behavioursVersion.
    static std::uint64_t BehavioursVersions() { return behavioursVersions_; }
    template <class T, class F>
    void ForEachBehaviour(F&& f) const {
        const void* key = TypeKey<T>();
        const std::vector<void*, detail::KeptAllocator<void*>>* all = nullptr;
        for (const FoundAll& a : foundAll_)
            if (a.type == key) {
                all = &a.behaviours;
                break;
            }
        if (!all) {
            FoundAll a{key, {}};
            for (auto& b : behaviours_)
                if (auto* t = b ? detail::KindCast<T>(b.get()) : nullptr) a.behaviours.push_back(t);
            foundAll_.push_back(std::move(a));
            all = &foundAll_.back().behaviours;
        }
        for (void* t : *all) f(static_cast<T*>(t));
    }
    template <class T>
    T* FindBehaviourBelow() const {
        if (auto* t = GetBehaviour<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->FindBehaviourBelow<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = b ? detail::KindCast<T>(b.get()) : nullptr) out.push_back(t);
        return out;
    }
    using BehaviourList = std::vector<std::unique_ptr<Behaviour>, detail::KeptAllocator<std::unique_ptr<Behaviour>>>;
    const BehaviourList& behaviours() const { return behaviours_; }

    // Calls the handler named `message` on every behaviour of this object (a handler that
    // is a task starts as one). Returns whether any behaviour handled it; with
    // `requireReceiver` an unhandled message is logged as an error.
    bool Send(std::string_view message, bool requireReceiver = true);

    bool IsTemplate() const { return isTemplate_; }
    bool IsDestroyPending() const { return destroyPending_; }

    // An interface layout reads this object: from now on a change of its activity, parent,
    // children or their order, position, scale, behaviours (added, removed, enabled) or its
    // destruction raises LayoutGeneration. The mark stays for the object's life.
    void WatchLayout() {
        // Set once: a layout repeated in a process forked from this one then writes nothing here.
        if (!layoutWatched_) layoutWatched_ = true;
    }
    // Raised by every change a layout may read: of watched objects, and through
    // MarkLayoutChanged by the widgets' own setters. An unchanged count means the same layout.
    static std::uint64_t LayoutGeneration() { return layoutGeneration_; }
    static void MarkLayoutChanged() {
        ++layoutGeneration_;
        if (layoutSleepers_) WakeLayoutSleepers();
    }
    // Wakes `sleeper` (asleep, Behaviour::SleepFrames) at the next raise of LayoutGeneration,
    // or when an interface is laid out anew (LayoutDone), whichever comes first: what a display
    // reading the widgets' places or the tree of the interface sleeps until.
    static void WakeOnLayout(Behaviour* sleeper);
    // An interface's widgets were just placed anew: wakes those of WakeOnLayout.
    static void LayoutDone() {
        if (layoutSleepers_) WakeLayoutSleepers();
    }

    // --- Scene-wide operations -------------------------------------------------------
    // A new empty object at the top of the scene.
    static SceneObject* Create(std::string name = "SceneObject");
    // A new object kept out of play: a template that CloneTemplate copies. It gets no
    // OnCreate, OnFrame or tasks and is not found by Find.
    static SceneObject* CreateTemplate(std::string name);
    // A copy of `original` and its subtree, at the top of the scene (or under `parent`).
    static SceneObject* CloneTemplate(const SceneObject* original, SceneObject* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame.
    static void Destroy(SceneObject* object);
    // Destroys at once. Never call it on an object whose task is running right now.
    static void DestroyNow(SceneObject* object);
    // The first active object in play with this name, in creation order.
    static SceneObject* Find(std::string_view name);

private:
    friend class Scene;
    friend class Behaviour;
    friend struct NameIndex;
    SceneObject(std::string name, bool isTemplate);
    void Attach(std::unique_ptr<Behaviour> behaviour);
    // One address per type, to key found_ by.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void SetActiveRecursive(bool wasActive);
    // Brings activeInTree_ of this subtree in line with the flags above it.
    void RefreshActiveInTree();
    // This object's local-to-world matrix, [a c e; b d f] as a[0..5].
    const float* AffineWorld() const {
        return stale_ & (kStaleWorld | kStaleWorldLinear) ? ComposeWorld() : world_;
    }
    const float* ComposeWorld() const;
    // world_[4..5] alone brought up to date, the turn and scale part left as it is.
    const float* WorldTranslation() const;
    // Whether this object's world turn and scale, once composed, are sure to be finite.
    bool WorldLinearBounded() const;
    // Takes a point of `parent`'s space to the world, one local matrix at a time from `parent`
    // up: the steps (r4, r5) of the whole product.
    static void TranslateUp(const SceneObject* parent, float& x, float& y);
    const float* LocalAffine() const;
    void RefreshPosition() const;
    // WorldToLocal, for this file's callers to have in line.
    Vector3 ToLocal(const Vector3& world) const;
    // This object moved (`moved`: its place in the world changed), or the turn or scale of its
    // world matrix changed (`linear`): the world transforms of this subtree are stale.
    void TransformChanged(bool moved, bool linear);
    // This object turned or scaled in place (TransformChanged(false, true) after its local
    // turn and scale went stale), in line for an object with no children.
    void TurnedOrScaled() {
        stale_ |= kStaleLocalLinear | kStaleWorld | kStaleWorldLinear;
        if (!children_.empty()) ChildrenTurnedOrScaled();
    }
    void ChildrenTurnedOrScaled();
    void ChildrenTurnedOrScaledFrom(std::size_t first);
    static bool SameBits(const Vector3& a, const Vector3& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }
    // TransformChanged(true, linear != 0), for a move: `linear` is kStaleWorldLinear or 0.
    void Moved(std::uint8_t linear);
    // Marks every object below as moved, with `stale` of the kStale bits.
    void SubtreeMoved(std::uint8_t stale);
    // SubtreeMoved's wakes and the levels further down, once the children are marked.
    [[gnu::noinline]] void SubtreeMovedFurther(std::uint8_t stale);
    // Whether this object, at its parent's origin, is where its kept position says after the
    // parent turned or scaled.
    bool StaysAtOrigin() const;
    // Its kept position is fresh, finite and off both axes, at its parent's origin.
    bool KeptAtOrigin() const;
    // A bit of this object's was cleared (its kept transform was brought up to date) or it got a
    // child: its parent no longer knows it marked and quiet.
    void UnmarkAbove() const {
        if (parent_ && (parent_->stale_ & kChildrenMarked)) parent_->stale_ &= ~kChildrenMarked;
    }
    // Whether every child is known to have the kStale bits `stale`, and to need nothing more.
    bool ChildrenMarked(std::uint8_t stale) const { return ((stale_ >> kMarkShift) & stale) == stale; }
    void LayoutInputChanged() const {
        if (layoutWatched_) MarkLayoutChanged();
    }
    static void WakeLayoutSleepers();
    // Wakes the behaviours asleep until this object moves.
    void WakeMoveWatchers();
    // The objects below this one changed: raises the tree version of it and of every one above.
    void TreeChanged() {
        for (SceneObject* p = this; p; p = p->parent_) p->treeVersion_ = ++treeVersions_;
    }

    std::string name_;
    // The list the name index keeps under name_: the one this object is in, or for a template
    // the one its copies go in (found on its first copy).
    mutable std::vector<SceneObject*>* nameList_ = nullptr;
    SceneObject* parent_ = nullptr;
    ObjectList children_;
    BehaviourList behaviours_;
    struct FoundBehaviour {
        const void* type;
        void* behaviour;  // the T* GetBehaviour<T> answered, nullptr for none
    };
    // GetBehaviour's answers: an object is asked for a few types, kept in place so that asking
    // allocates nothing; any more go to `more`.
    struct FoundList {
        static constexpr std::uint32_t kInPlace = 4;
        FoundBehaviour inPlace[kInPlace];
        std::uint32_t count = 0;
        std::vector<FoundBehaviour> more;
        const FoundBehaviour* Find(const void* type) const {
            for (std::uint32_t i = 0; i < count; ++i)
                if (inPlace[i].type == type) return &inPlace[i];
            if (count == kInPlace)
                for (const FoundBehaviour& f : more)
                    if (f.type == type) return &f;
            return nullptr;
        }
        void Add(const FoundBehaviour& f) {
            if (count < kInPlace) inPlace[count++] = f;
            else more.push_back(f);
        }
        void Clear() {
            count = 0;
            more.clear();
        }
    };
    mutable FoundList found_;  // emptied whenever behaviours_ changes
    struct FoundAll {
        const void* type;
        std::vector<void*, detail::KeptAllocator<void*>> behaviours;  // the T* of ForEachBehaviour<T>
    };
    mutable std::vector<FoundAll, detail::KeptAllocator<FoundAll>> foundAll_;  // emptied with found_
    void BehavioursChanged() {
        found_.Clear();
        foundAll_.clear();
        behavioursVersion_ = ++behavioursVersions_;
    }
    // Numbers every change of any object's behaviours, so that no two states share one.
    static inline std::uint64_t behavioursVersions_ = 0;
    std::uint64_t behavioursVersion_ = ++behavioursVersions_;
    static inline std::uint64_t treeVersions_ = 0;
    std::uint64_t treeVersion_ = ++treeVersions_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    bool activeFlag_ = true;
    bool activeInTree_ = true;  // activeFlag_ of this object and of every parent
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool layoutWatched_ = false;
    static inline std::uint64_t layoutGeneration_ = 0;
    static inline bool layoutSleepers_ = false;  // some behaviour waits in WakeOnLayout's list
    bool moveWatched_ = false;  // a behaviour of this object sleeps until it moves
    // Caches of the transform. The world matrix is composed from the object up to the top,
    // in the same order as it always was, so a cached value is the value a fresh computation
    // gives, to the last bit.
    // local_[4..5] is the local position, copied on every read; local_[0..3] (turn and scale)
    // is recomputed only after they change. world_[0..3] depends on the turns and scales from
    // here up only, so a move here or above recomputes world_[4..5] alone; and world_[4..5] does
    // not depend on world_[0..3], so it may be brought up to date while world_[0..3] stays stale.
    static constexpr std::uint8_t kStaleLocalLinear = 1;  // local_[0..3]
    static constexpr std::uint8_t kStaleWorld = 2;        // world_[4..5] (a move marks world_[0..3] too)
    static constexpr std::uint8_t kStaleWorldLinear = 4;  // world_[0..3]
    static constexpr std::uint8_t kStalePosition = 8;     // position_
    // The high four bits: the kStale bits (shifted up by kMarkShift) that every child is known
    // to have, while no child waits for a move or has children of its own. A chip's glow and
    // trail, which nothing reads while the chip falls, then need no marking at each of its
    // moves. Cleared whenever a child's bit is cleared (it is read), a child is hung here or
    // gets a child, or a move is waited for on one.
    static constexpr int kMarkShift = 4;
    static constexpr std::uint8_t kChildrenMarked = 0xf0;
    mutable std::uint8_t stale_ = kStaleLocalLinear | kStaleWorld | kStaleWorldLinear | kStalePosition;
    // Every entry of local_[0..3] is below kLocalBound (set with local_[0..3]).
    static constexpr float kLocalBound = 0x1p30f;
    mutable bool localBounded_ = false;
    mutable float local_[6] = {};
    mutable float world_[6] = {};
    mutable Vector3 position_{};
};

// A piece of game code on a scene object, called by the scene through its lifecycle:
// OnCreate on creation, OnEnabled, OnFirstFrame before its first OnFrame, OnFrame and
// OnAfterFrame every frame (in creation order), OnDisabled, OnDestroyed.
class Behaviour : public Object {
public:
    ~Behaviour() override;

    SceneObject* sceneObject() const { return sceneObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsRunning() const {
        assert(objectActive_ == (sceneObject_ && sceneObject_->activeInTree()));
        return enabled_ && objectActive_;
    }
    // Destroyed at the end of this frame, or being destroyed now.
    bool IsDestroyPending() const { return destroyPending_; }
    std::uint64_t CreationSerial() const { return serial_; }

    template <class T>
    T* GetBehaviour() const { return sceneObject_->GetBehaviour<T>(); }

    // Starts a task owned by this behaviour; its first step runs now. A task cannot start
    // on an inactive object (a warning is logged and nothing runs).
    TaskRef StartTask(Task task);
    void StopTask(const TaskRef& task);
    // Ends every task of this behaviour; their locals are destroyed.
    void StopAllTasks();

    // Destroys this behaviour at the end of the frame.
    static void Destroy(Behaviour* behaviour);

    // An idle behaviour can leave the frame: while asleep its OnFrame and OnAfterFrame are not
    // called, exactly as if it had stayed and done nothing. Woken, it takes its place in
    // creation order back: woken during a pass, it still runs in that pass if its place comes
    // after the behaviour now running, else from the next frame. Sleep is its own state:
    // enabling, disabling, activating or deactivating leave it as it is; a behaviour not yet
    // started still gets OnFirstFrame; a copy of a template starts awake.
    void SleepFrames();
    void WakeFrames();
    bool framesAsleep() const { return framesAsleep_; }
    // While asleep: wake at the start of the first frame whose game time
    // (Clock::timeAsDouble) has reached `gameTime`.
    void WakeFramesAt(double gameTime);
    // While asleep: wake as soon as this behaviour's object moves in the world (it or an
    // object above it is moved, turned, scaled or hung elsewhere).
    void WakeFramesOnMove();
    // Calls OnAlarm at the start of the first frame whose game time has reached `gameTime` (the
    // next frame's if it has already), asleep or awake, without waking the behaviour. It has one
    // such alarm at a time: a new one replaces the old; CancelAlarm drops it. If an error ends
    // that frame before the OnAfterFrame pass reached the behaviour, OnAlarm comes again in the
    // next frame.
    void AlarmAt(double gameTime);
    void CancelAlarm() { alarmAt_ = -1; }

    // Templates are copied behaviour by behaviour: each kind copies its own fields.
    virtual std::unique_ptr<Behaviour> Clone() const = 0;

    // Handles a named message; returns whether it knew the name.
    virtual bool ReceiveMessage(std::string_view message);

protected:
    Behaviour();
    Behaviour(const Behaviour& other);
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    // The scene calls these only on behaviours that override them: the first call of the
    // empty default takes the behaviour off the frame's list. An override must not call them.
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAlarm() {}

    // Whether the OnAfterFrame pass of the frame stamped `frame` (Scene::FrameStamp() in it) went
    // past this behaviour's place: what a sleeper that works out later what it would have done
    // awake needs to know of that frame.
    bool AfterFramePassWentPast(std::uint64_t frame) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Scheduler;
    friend detail::TypeList& detail::RegisterTypeList(void* (*cast)(Behaviour*));

    SceneObject* sceneObject_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint32_t liveTasks_ = 0;  // its tasks not ended (kept by the scheduler)
    std::uint32_t allIndex_ = 0;   // its place in the scene's list of every behaviour
    std::uint64_t typeLists_ = 0;  // bit i: listed in the i-th FindAll type list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnabled ran without a matching OnDisabled
    bool destroyPending_ = false;
    bool dormant_ = false;              // not started and off the list until it may run
    bool noFrameHandler_ = false;       // OnFrame is the empty default
    bool noAfterFrameHandler_ = false;  // OnAfterFrame is the empty default
    bool framesAsleep_ = false;         // off the OnFrame and OnAfterFrame lists until woken
    bool offFrameLists_ = false;        // asleep long enough to be off the frame lists
    bool wakeOnMove_ = false;           // asleep until its object moves
    // Its object is active in the tree: a copy of sceneObject_->activeInTree(), set with it, for
    // the frame's passes to ask without reading the object.
    bool objectActive_ = false;
    std::int64_t sleptFrame_ = 0;       // Clock::frameCount() when it fell asleep
    double wakeAt_ = -1;                // asleep until this game time; negative: no alarm
    double alarmAt_ = -1;               // OnAlarm at this game time; negative: none
    double alarmQueued_ = -1;           // the time of its last alarm set, while that waits in the queues
    bool AfterFramePassWentPastSlow(std::uint64_t frame) const;
    // Awake, running and not going: the frame's passes call it.
    bool RunsInPass() const { return !framesAsleep_ && !destroyPending_ && IsRunning(); }
};



namespace detail {
template <class T>
inline KindCasts kindCastsOf;

template <class T>
T* KindCast(Behaviour* b) {
    KindCasts& table = kindCastsOf<T>;
    const std::type_info* kind = &typeid(*b);
    std::ptrdiff_t offset = KindCasts::kNone;
    bool found = false;
    if (table.size) {
        const std::size_t mask = table.size - 1;
        for (std::size_t i = (reinterpret_cast<std::uintptr_t>(kind) >> 4) & mask;; i = (i + 1) & mask) {
            const KindCasts::Slot& slot = table.slots[i];
            if (slot.kind == kind) {
                offset = slot.offset;
                found = true;
                break;
            }
            if (!slot.kind) break;
        }
    }
    if (!found) {
        T* t = dynamic_cast<T*>(b);
        offset = table.Add(kind, t ? static_cast<char*>(static_cast<void*>(t)) - reinterpret_cast<char*>(b)
                                   : KindCasts::kNone);
    }
    if (offset == KindCasts::kNone) return nullptr;
    return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(b) + offset));
}
}  // namespace detail

// Behaviours copy themselves field by field: `class Chip : public Cloneable<Chip, Behaviour>`.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Behaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// All objects in play, their frame and their end-of-frame destruction.
class Scene {
public:
    // Runs one frame: OnFirstFrame, OnFrame, due tasks, OnAfterFrame, then pending destructions.
    // The clock must already have been advanced for this frame.
    static void Frame();
    // Destroys every object and template and ends every task.
    static void Clear();
    // Makes room in the index of names for `names` of them, so that it is not rebuilt before it
    // holds more: a process forked from this one then adds names without rewriting the entries
    // of those already there (each a page to copy).
    static void ReserveNames(std::size_t names);
    // Opens now the list of every type that FindAll or FindFirst is asked for anywhere in the
    // program. A list is otherwise opened the first time it is asked for, looking through every
    // behaviour in the scene then: in each of many processes forked from this one, for the kinds
    // that only their plays ask for. The lists give the same answers either way.
    static void OpenEveryList();

    // Every active and enabled behaviour of type T, in creation order.
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> out;
        for (const auto& e : ListOf<T>().entries)
            if (e.behaviour && !e.behaviour->destroyPending_ && e.behaviour->IsRunning())
                out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    // The same into `out`, which keeps its storage: for a caller asking every frame.
    template <class T>
    static void FindAll(std::vector<T*>& out) {
        out.clear();
        for (const auto& e : ListOf<T>().entries)
            if (e.behaviour && !e.behaviour->destroyPending_ && e.behaviour->IsRunning())
                out.push_back(static_cast<T*>(e.typed));
    }
    // Raised by every change that may change what a FindAll gives: a behaviour enters the scene
    // or leaves it, is enabled or disabled or marked for destruction, or an object's activity in
    // the tree changes. While it stays the same, every FindAll gives what it gave.
    static std::uint64_t RunningGeneration() { return runningGeneration_; }
    // Whether FindAll<T>() would give exactly `seen` (its answers as pointers), in that order:
    // for a caller that keeps an answer, at the cost of one read of the list.
    template <class T>
    static bool FindAllWouldGive(const std::vector<const void*>& seen) {
        std::size_t i = 0;
        for (const auto& e : ListOf<T>().entries) {
            const Behaviour* b = e.behaviour;
            if (!b || b->destroyPending_ || !b->IsRunning()) continue;
            if (i == seen.size() || seen[i] != static_cast<const void*>(static_cast<T*>(e.typed))) return false;
            ++i;
        }
        return i == seen.size();
    }
    template <class T>
    static T* FindFirst() {
        for (const auto& e : ListOf<T>().entries)
            if (e.behaviour && !e.behaviour->destroyPending_ && e.behaviour->IsRunning()) return static_cast<T*>(e.typed);
        return nullptr;
    }
    // How many OnFrame and OnAfterFrame handlers the last frame ran.
    static std::size_t UpdatedLastFrame();
    // Numbers the frames: the frame running now, or the last one run (0 before the first).
    static std::uint64_t FrameStamp() { return frameStamp_; }

    // Calls `hook` as each frame's OnAfterFrame pass begins, before its first handler (nullptr:
    // none; one at a time). For sleepers that work out later what the passes they slept through
    // would have done: it can note the game time each pass ran at.
    static void SetAfterPassHook(void (*hook)()) { afterPassHook_ = hook; }
    // Whether an error has cut some frame's OnAfterFrame pass short since the scene was cleared:
    // until then every pass of a frame before this one went past every behaviour.
    static bool SomeAfterPassCutShort() { return framesCutShort_; }

    // Whether nothing will ever draw, dump or sound what this process plays: the simulator,
    // which only counts scores and outcomes. Components then leave out the work that only
    // drawing (or the player's ears) reads (a trail keeps no points, no effect sounds), never
    // anything that the game itself reads. Set before the
    // first scene is built, and kept by Clear.
    static bool unseen() { return unseen_; }
    static void SetUnseen(bool unseen) { unseen_ = unseen; }

    static std::size_t ObjectCount();
    static const std::vector<Behaviour*>& Behaviours();
    static const SceneObject::ObjectList& RootObjects();

private:
    friend class SceneObject;
    friend class Behaviour;
    template <class T>
    static detail::TypeList& ListOf() {
        (void)listNoted_<T>;
        static detail::TypeList& list =
            detail::RegisterTypeList([](Behaviour* b) -> void* { return dynamic_cast<T*>(b); });
        return list;
    }
    // Set before main for every T whose list the program may ask for.
    template <class T>
    static inline const bool listNoted_ = detail::NoteTypeList(&ListOf<T>);
    static void DestroyTreeNow(SceneObject* object);
    static void TeardownBehaviour(Behaviour* behaviour);
    // Gives a behaviour its creation serial and puts it on the scene's lists.
    static void Enter(Behaviour* behaviour);
    // Puts a behaviour that could not start back on the list of those waiting for their first
    // frame: its object became active or it was enabled.
    static void Wake(Behaviour* behaviour);
    // Sweeps the frame lists every so often; `all`: now, and every emptied entry too.
    static void CompactLists(bool all = false);
    static void RunFrame();
    static inline std::uint64_t frameStamp_ = 0;
    static inline std::uint64_t runningGeneration_ = 0;
    static inline bool framesCutShort_ = false;  // some frame's OnAfterFrame pass was cut short by an error
    static inline void (*afterPassHook_)() = nullptr;
    static inline bool unseen_ = false;
};

inline bool Behaviour::AfterFramePassWentPast(std::uint64_t frame) const {
    // An earlier frame's pass went everywhere, unless an error cut it short.
    if (frame != 0 && frame < Scene::frameStamp_ && !Scene::framesCutShort_) return true;
    return AfterFramePassWentPastSlow(frame);
}

// The object found under a name, with a behaviour of type T, or nullptr.
template <class T>
T* FindBehaviour(std::string_view objectName) {
    SceneObject* go = SceneObject::Find(objectName);
    return go ? go->GetBehaviour<T>() : nullptr;
}

}  // namespace host
