#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation_state.h"
#include "host/object.h"

namespace host {

// Named keyframe clips that pose this object and its children. Clips come from the clip
// library (data/clips); the first use of a name adds its state. Clips advance on the game
// clock (or real time with useRealTime) in OnFrame, and the pose is applied right after.
// While no clip plays the animation is off the frame's passes; Play, CrossFade and State
// (which hands out a state to enable) bring it back.
class Animation : public Cloneable<Animation> {
public:
    // The clip that Play() without a name plays, and that starts by itself on enable with
    // playAutomatically.
    std::string clip;
    bool playAutomatically = false;
    bool useRealTime = false;

    // Plays `name` from its start (a clip already playing goes on without rewinding) and
    // stops every other clip. False when no clip of that name exists.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    // Fades `name` in over `fadeLength` seconds and every other playing clip out.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops every clip and rewinds it; the pose stays as it was.
    void Stop();
    void Stop(std::string_view name);
    // Rewinds every clip to its start without stopping it.
    void Rewind();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The state of a clip (added on first use); nullptr when no clip of that name exists.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }
    // Applies the pose of every enabled clip at its current time, without advancing.
    void Sample();
    // Advances every enabled clip by `seconds`, fires their events, applies the pose and
    // stops clips that have run out (what the frame update does with the frame time).
    void Advance(float seconds);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    // What one track of a state's clip poses on this object.
    struct TrackPlan {
        SceneObject* object = nullptr;  // nullptr: the path names no object
        std::uint32_t blend = 0;        // tracks of one object and property share a blend
        std::uint32_t key = 0;          // where the keys were last evaluated
        // The first track that names an object and has the same key times (to the bit) and
        // interpolation as this one (itself, if none before it has): its keys are fallen
        // between at the same place, so one factor serves both.
        std::uint32_t lead = 0;
        unsigned char property = 0;     // what the property names
        bool sprite = false;
        // For a colour track: the channel of the object's one drawable, when it has no other
        // drawable and no animatable behaviour (nullptr otherwise), as of `behaviours`.
        float* channel = nullptr;
        std::uint64_t behaviours = 0;
        // The two keys of a linear or smooth track last fallen between: from the earlier one's
        // time `from` up to the later one's `to`, after the first key's time `first`; `span`
        // and `rise` are the differences of their times and of their values. None (`to` not
        // above `from`) until the first evaluation that falls between two keys.
        float from = 0, to = 0, first = 0, span = 0, start = 0, rise = 0;
        bool smooth = false;
        // The last key's time and value (a NaN time for a track without keys): a time after the
        // first key's and at or past the last one's takes the last value, as the search does.
        float end = 0, endValue = 0;
        // As a lead, while posing: whether the time fell between the kept keys, and the factor.
        bool between = false;
        float factor = 0;
    };
    // A state's clip resolved against the objects below this one. It holds while the state
    // keeps its clip, the library has not changed and nothing below this object was added,
    // taken away, renamed, reordered or destroyed.
    struct StatePlan {
        const AnimationClip* clip = nullptr;
        std::uint64_t clipsRevision = 0;
        const SceneObject* root = nullptr;
        std::uint64_t treeVersion = 0;
        std::vector<TrackPlan, detail::KeptAllocator<TrackPlan>> tracks;
        std::vector<std::uint32_t, detail::KeptAllocator<std::uint32_t>> blends;  // the first track of each blend, in that order
        bool sprites = false;               // a track sets art
        // Every track that names an object has a blend of its own and none sets art: the
        // tracks pose one by one, in order.
        bool direct = false;
        std::vector<std::uint32_t, detail::KeptAllocator<std::uint32_t>> colours;  // the named colour tracks
        // SceneObject::BehavioursVersions() when every colour track last had its one drawable.
        std::uint64_t coloursAt = 0;
        double wraps = 0;                    // the rounds of a looping clip found last
    };
    // One plan per state, by index; a copy of the animation works its plans out anew.
    struct Plans {
        std::vector<StatePlan, detail::KeptAllocator<StatePlan>> states;
        Plans() = default;
        Plans(const Plans&) {}
        Plans& operator=(const Plans&) {
            states.clear();
            return *this;
        }
    };
    // The plan of a state that plays `clip` on `root`, worked out again when it no longer holds.
    StatePlan& PlanOf(std::size_t state, const AnimationClip* clip, SceneObject* root);
    StatePlan& Replan(std::size_t state, const AnimationClip* clip, SceneObject* root);
    // Poses a direct plan's tracks at local time `t` with one clip's `weight` (above 0); false,
    // posing nothing, when a colour track's object has other behaviours that hear colours.
    static bool PoseDirect(StatePlan& plan, const std::vector<AnimationTrack>& tracks, float t, float weight);
    // Poses the one clip that poses (enabled, of some weight, with a clip), at its time.
    void SampleOnly(const AnimationState& s, std::size_t index, SceneObject* root);
    // Advance's step when one state is enabled and its clip has no events and does not fade;
    // kNotTaken, having done nothing, otherwise. kPlays and kEnded tell whether a clip still
    // plays after the step when no game code ran during the pose; kAsked when some may have
    // (isPlaying() tells then).
    enum Step { kNotTaken, kPlays, kEnded, kAsked };
    Step StepOnly(float dt);
    void AdvanceAll(float dt);
    // Poses every clip that poses, blended by weight.
    void SampleAll(SceneObject* root);

    // Its lists come and go with the copies of a chip: their blocks are kept (kept_blocks.h).
    std::deque<AnimationState, detail::KeptAllocator<AnimationState>> states_;
    Plans plans_;
};

}  // namespace host
