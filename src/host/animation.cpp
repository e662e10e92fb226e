#include "host/animation.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <set>

#include "host/animatable.h"
#include "host/animation_clips.h"
#include "host/drawable.h"
#include "host/log.h"
#include "host/sprite_renderer.h"
#include "host/clock.h"

namespace host {

namespace {

// The object a track path names, from `root`: "" is root itself, "A/B" is B under A.
SceneObject* ResolvePath(SceneObject* root, std::string_view path) {
    SceneObject* go = root;
    while (go && !path.empty()) {
        // Names are short: scanned and compared here rather than through library calls.
        std::size_t slash = 0;
        while (slash < path.size() && path[slash] != '/') ++slash;
        const std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (SceneObject* c : go->children()) {
            const std::string& name = c->name();
            if (name.size() != part.size()) continue;
            std::size_t k = 0;
            while (k < part.size() && name[k] == part[k]) ++k;
            if (k == part.size()) {
                next = c;
                break;
            }
        }
        if (!next) next = go->FindChild(part);
        go = next;
        path = slash == path.size() ? std::string_view{} : path.substr(slash + 1);
    }
    return go;
}

// What a track's property names, told apart by its length and letters rather than by
// comparing it with every name in turn.
enum class Property : unsigned char {
    PositionX, PositionY, PositionZ,
    Scale, ScaleX, ScaleY, ScaleZ,
    Rotation, Active,
    ColorR, ColorG, ColorB, ColorA,
    ColorOther,  // "color." and another word: no channel of a drawable
    Other,       // for the object's animatable behaviours
};

Property Classify(std::string_view p) {
    if (p.size() >= 6 && std::memcmp(p.data(), "color.", 6) == 0) {
        if (p.size() == 7) switch (p[6]) {
                case 'r': return Property::ColorR;
                case 'g': return Property::ColorG;
                case 'b': return Property::ColorB;
                case 'a': return Property::ColorA;
                default: break;
            }
        return Property::ColorOther;
    }
    switch (p.size()) {
        case 5:
            if (std::memcmp(p.data(), "scale", 5) == 0) return Property::Scale;
            break;
        case 6:
            if (std::memcmp(p.data(), "active", 6) == 0) return Property::Active;
            break;
        case 7:
            if (std::memcmp(p.data(), "scale.", 6) == 0) switch (p[6]) {
                    case 'x': return Property::ScaleX;
                    case 'y': return Property::ScaleY;
                    case 'z': return Property::ScaleZ;
                    default: break;
                }
            break;
        case 8:
            if (std::memcmp(p.data(), "rotation", 8) == 0) return Property::Rotation;
            break;
        case 10:
            if (std::memcmp(p.data(), "position.", 9) == 0) switch (p[9]) {
                    case 'x': return Property::PositionX;
                    case 'y': return Property::PositionY;
                    case 'z': return Property::PositionZ;
                    default: break;
                }
            break;
        default: break;
    }
    return Property::Other;
}

float* ColorChannel(Color& c, Property p) {
    switch (p) {
        case Property::ColorR: return &c.r;
        case Property::ColorG: return &c.g;
        case Property::ColorB: return &c.b;
        case Property::ColorA: return &c.a;
        default: return nullptr;
    }
}

bool IsColor(Property p) { return p >= Property::ColorR && p <= Property::ColorOther; }

// Whether two tracks have keys at the same times, to the bit, and move between them alike.
bool SameTimes(const AnimationTrack& a, const AnimationTrack& b) {
    if (a.interpolation != b.interpolation || a.keys.size() != b.keys.size()) return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a.keys[i].time) != std::bit_cast<std::uint32_t>(b.keys[i].time)) return false;
    return true;
}

bool IsSprite(const std::string& p) { return p.size() == 6 && std::memcmp(p.data(), "sprite", 6) == 0; }

bool GetValue(SceneObject* go, Property code, std::string_view p, float& v) {
    const Vector3 pos = go->localPosition(), sc = go->localScale();
    switch (code) {
        case Property::PositionX: v = pos.x; return true;
        case Property::PositionY: v = pos.y; return true;
        case Property::PositionZ: v = pos.z; return true;
        case Property::Scale:
        case Property::ScaleX: v = sc.x; return true;
        case Property::ScaleY: v = sc.y; return true;
        case Property::ScaleZ: v = sc.z; return true;
        case Property::Rotation: v = go->localAngles().z; return true;
        case Property::Active: v = go->activeFlag() ? 1.0f : 0.0f; return true;
        default: break;
    }
    if (IsColor(code))
        if (auto* d = go->GetBehaviour<Drawable>()) {
            Color c = d->color;
            float* ch = ColorChannel(c, code);
            if (!ch) return false;
            v = *ch;
            return true;
        }
    if (go->GetBehaviour<Animatable>())
        for (auto& b : go->behaviours())
            if (auto* a = dynamic_cast<Animatable*>(b.get()); a && a->GetAnimatedFloat(p, v)) return true;
    return false;
}

void SetValue(SceneObject* go, Property code, std::string_view p, float v) {
    Vector3 pos, sc;
    if (code <= Property::PositionZ) pos = go->localPosition();
    else if (code <= Property::ScaleZ) sc = go->localScale();
    switch (code) {
        case Property::PositionX: pos.x = v; go->SetLocalPosition(pos); return;
        case Property::PositionY: pos.y = v; go->SetLocalPosition(pos); return;
        case Property::PositionZ: pos.z = v; go->SetLocalPosition(pos); return;
        case Property::Scale: sc = {v, v, v}; go->SetLocalScale(sc); return;
        case Property::ScaleX: sc.x = v; go->SetLocalScale(sc); return;
        case Property::ScaleY: sc.y = v; go->SetLocalScale(sc); return;
        case Property::ScaleZ: sc.z = v; go->SetLocalScale(sc); return;
        case Property::Rotation: {
            Vector3 e = go->localAngles();
            e.z = v;
            go->SetLocalAngles(e);
            return;
        }
        case Property::Active: go->SetActive(v >= 0.5f); return;
        default: break;
    }
    if (IsColor(code) && go->GetBehaviour<Drawable>())
        go->ForEachBehaviour<Drawable>([&](Drawable* d) {
            if (float* ch = ColorChannel(d->color, code)) *ch = v;
        });
    // Most animated objects have no animatable behaviour; the object keeps that answer.
    if (go->GetBehaviour<Animatable>())
        for (auto& b : go->behaviours())
            if (auto* a = dynamic_cast<Animatable*>(b.get())) a->SetAnimatedFloat(p, v);
}

// What the tracks of one object and property add up to. Plain, so that an array of them
// costs nothing until filled; Start gives one its first values.
struct Blend {
    SceneObject* object;
    const std::string* property;
    Property code;
    float sum;
    float weight;
    const std::string* sprite;
    float spriteWeight;
};

Blend Start(SceneObject* object, const std::string* property, Property code) {
    return {object, property, code, 0.0f, 0.0f, nullptr, -1.0f};
}

// Poses the blends in order, once every track has been evaluated.
void Apply(const Blend* blends, std::size_t n) {
    for (const Blend* b = blends; b != blends + n; ++b) {
        if (b->sprite) {
            if (auto* r = b->object->GetBehaviour<SpriteRenderer>()) r->sprite = *b->sprite;
            continue;
        }
        if (b->weight <= 0) continue;
        float v = b->sum / b->weight;
        if (b->weight < 1) {
            // Part-way into a fade from rest: blend with the pose the object has now.
            float current = 0;
            if (GetValue(b->object, b->code, *b->property, current)) v = current * (1 - b->weight) + b->sum;
        }
        SetValue(b->object, b->code, *b->property, v);
    }
}

}  // namespace

AnimationState* Animation::State(std::string_view name) {
    // Whoever holds a state may enable it: the frame update looks again.
    WakeFrames();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    const AnimationClip* c = AnimationClips::Find(name);
    if (!c) return nullptr;
    AnimationState s;
    s.name = std::string(name);
    s.clip = c;
    s.wrapMode = c->wrapMode;
    states_.push_back(std::move(s));
    return &states_.back();
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = State(name);
    if (!s) {
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(name)).second)
            Log::Warning("animation clip '" + std::string(name) + "' does not exist");
        return false;
    }
    for (AnimationState& o : states_)
        if (&o != s && o.enabled) {
            o.enabled = false;
            o.time = 0;
            o.weight = 0;
        }
    if (!s->enabled) {
        s->time = 0;
        s->enabled = true;
    }
    s->weight = 1;
    s->fadeTarget = 1;
    s->fadeSpeed = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    AnimationState* s = State(name);
    if (!s) {
        Play(name);  // warns
        return;
    }
    const float speed = 1.0f / fadeLength;
    for (AnimationState& o : states_) {
        if (&o == s || !o.enabled) continue;
        o.fadeTarget = 0;
        o.fadeSpeed = speed;
    }
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    s->fadeTarget = 1;
    s->fadeSpeed = speed;
}

void Animation::Stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
    }
}

void Animation::Stop(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name == name) {
            s.enabled = false;
            s.time = 0;
            s.weight = 0;
        }
}

void Animation::Rewind() {
    for (AnimationState& s : states_) s.time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled) return true;
    return false;
}

Animation::StatePlan& Animation::PlanOf(std::size_t state, const AnimationClip* c, SceneObject* root) {
    if (state < plans_.states.size()) {
        StatePlan& p = plans_.states[state];
        if (p.clip == c && p.root == root && p.treeVersion == root->treeVersion() &&
            p.clipsRevision == AnimationClips::Revision())
            return p;
    }
    return Replan(state, c, root);
}

Animation::StatePlan& Animation::Replan(std::size_t state, const AnimationClip* c, SceneObject* root) {
    if (plans_.states.size() <= state) plans_.states.resize(states_.size());
    StatePlan& p = plans_.states[state];
    p.clip = c;
    p.root = root;
    p.treeVersion = root->treeVersion();
    p.clipsRevision = AnimationClips::Revision();
    // Sized once: a new copy of an animated object (each popping chip) plans its clips afresh.
    const std::size_t n = c->tracks.size();
    p.tracks.clear();
    p.tracks.reserve(n);
    p.blends.clear();
    p.blends.reserve(n);
    p.sprites = false;
    for (std::size_t k = 0; k < n; ++k) {
        const AnimationTrack& track = c->tracks[k];
        TrackPlan t;
        t.object = ResolvePath(root, track.path);
        t.property = static_cast<unsigned char>(Classify(track.property));
        t.sprite = IsSprite(track.property);
        if (track.keys.empty()) {
            t.end = std::numeric_limits<float>::quiet_NaN();
        } else {
            t.first = track.keys.front().time;
            t.end = track.keys.back().time;
            t.endValue = track.keys.back().value;
        }
        if (t.object) {
            // The blend of the first track before this one on the same object and property.
            std::uint32_t b = 0;
            // Names told apart by their code are different names; "color." and another word, or
            // an animatable's name, are compared.
            const bool wordy = Property(t.property) >= Property::ColorOther;
            for (; b < p.blends.size(); ++b) {
                const std::uint32_t first = p.blends[b];
                if (p.tracks[first].object == t.object && p.tracks[first].property == t.property &&
                    (!wordy || c->tracks[first].property == track.property))
                    break;
            }
            if (b == p.blends.size()) p.blends.push_back(static_cast<std::uint32_t>(k));
            t.blend = b;
        }
        p.sprites = p.sprites || t.sprite;
        p.tracks.push_back(t);
    }
    // Tracks that set the transform or a drawable's colour reach no game code as they pose, so
    // posing each as soon as the one before is done poses what the blends would.
    std::size_t named = 0;
    bool plain = true;
    for (const TrackPlan& t : p.tracks) {
        if (!t.object) continue;
        ++named;
        const Property code = Property(t.property);
        plain = plain && !t.sprite && (code <= Property::Rotation || (code >= Property::ColorR && code <= Property::ColorA));
    }
    p.direct = plain && named == p.blends.size();
    p.colours.clear();
    p.coloursAt = 0;
    std::size_t colours = 0;
    for (const TrackPlan& t : p.tracks) colours += t.object && Property(t.property) >= Property::ColorR;
    p.colours.reserve(colours);
    for (std::size_t k = 0; k < n; ++k) {
        TrackPlan& t = p.tracks[k];
        if (!t.object) continue;
        if (Property(t.property) >= Property::ColorR) p.colours.push_back(static_cast<std::uint32_t>(k));
        // Tracks keyed at the same times (the hint's flash: its scale, glow and glow's size)
        // fall between the same two keys at any time, in the same way.
        t.lead = static_cast<std::uint32_t>(k);
        for (std::size_t j = 0; j < k; ++j)
            if (p.tracks[j].object && p.tracks[j].lead == j && SameTimes(c->tracks[j], c->tracks[k])) {
                t.lead = static_cast<std::uint32_t>(j);
                break;
            }
    }
    return p;
}

namespace {

// AnimationTrack::Evaluate(t, tp.key), with the last two keys kept in `tp`: a time between them
// takes the same steps on the kept values.
template <class Plan>
float EvaluateKept(const AnimationTrack& track, float t, Plan& tp) {
    if (t >= tp.from && t < tp.to && t > tp.first) {
        float f = (t - tp.from) / tp.span;
        if (tp.smooth) f = f * f * (3 - 2 * f);
        return tp.start + tp.rise * f;
    }
    // Past the last key (a score bubble's grown label, say): its value, as Evaluate finds it.
    if (t >= tp.end && t > tp.first) return tp.endValue;
    const float v = track.Evaluate(t, tp.key);
    const std::vector<Keyframe>& keys = track.keys;
    if (track.interpolation != KeyInterpolation::Step && tp.key > 0 && tp.key < keys.size()) {
        const Keyframe& a = keys[tp.key - 1];
        const Keyframe& b = keys[tp.key];
        tp.from = a.time;
        tp.to = b.time;
        tp.first = keys.front().time;
        tp.span = b.time - a.time;
        tp.start = a.value;
        tp.rise = b.value - a.value;
        tp.smooth = track.interpolation == KeyInterpolation::Smooth;
    }
    return v;
}

}  // namespace

[[gnu::always_inline]] inline bool Animation::PoseDirect(StatePlan& plan, const std::vector<AnimationTrack>& tracks,
                                                         float t, float w) {
    TrackPlan* const plans = plan.tracks.data();
    // A colour goes straight to the object's one drawable; with several, or an animatable
    // behaviour that hears it too, the blends pose instead. While no object's behaviours
    // have changed, each colour track still has the drawable it had.
    if (plan.coloursAt != SceneObject::BehavioursVersions()) {
        for (const std::uint32_t k : plan.colours) {
            TrackPlan& tp = plans[k];
            if (tp.behaviours != tp.object->behavioursVersion()) {
                Drawable* one = nullptr;
                int count = 0;
                tp.object->ForEachBehaviour<Drawable>([&](Drawable* d) {
                    if (count++ == 0) one = d;
                });
                const bool alone = count == 1 && !tp.object->GetBehaviour<Animatable>();
                tp.channel = alone ? ColorChannel(one->color, Property(tp.property)) : nullptr;
                tp.behaviours = tp.object->behavioursVersion();
            }
            if (!tp.channel) return false;
        }
        plan.coloursAt = SceneObject::BehavioursVersions();
    }
    // Posing reaches no game code and evaluating reads no pose: each track poses as soon as it
    // is evaluated, with the sum and weight of a blend of its own.
    const AnimationTrack* track = tracks.data();
    for (TrackPlan *at = plans, *const end = plans + plan.tracks.size(); at != end; ++at, ++track) {
        TrackPlan& tp = *at;
        if (!tp.object) continue;
        // Between the kept keys, the factor of the first track with these key times serves
        // them all: EvaluateKept's steps, taken once.
        TrackPlan& lead = plans[tp.lead];
        if (&lead == &tp) {
            tp.between = t >= tp.from && t < tp.to && t > tp.first;
            if (tp.between) {
                float f = (t - tp.from) / tp.span;
                if (tp.smooth) f = f * f * (3 - 2 * f);
                tp.factor = f;
            }
        }
        const float value = lead.between ? tp.start + tp.rise * lead.factor : EvaluateKept(*track, t, tp);
        const Property code = Property(tp.property);
        // The sum and weight of a blend of its own; at full weight, value * 1 and sum / 1 are
        // value and sum to the bit, a NaN's too.
        float v;
        if (w == 1) {
            v = 0.0f + value;
        } else {
            const float sum = 0.0f + value * w;
            v = sum / w;
            if (w < 1) {
                // Part-way into a fade from rest: blend with the pose the object has now.
                float current = 0;
                if (GetValue(tp.object, code, track->property, current)) v = current * (1 - w) + sum;
            }
        }
        if (code == Property::Scale) {
            tp.object->SetLocalScale({v, v, v});
        } else if (code >= Property::ColorR) {
            *tp.channel = v;
        } else if (code == Property::Rotation) {
            Vector3 e = tp.object->localAngles();
            e.z = v;
            tp.object->SetLocalAngles(e);
        } else if (code <= Property::PositionZ) {
            // A score bubble's rise: one axis of the place it has.
            Vector3 pos = tp.object->localPosition();
            if (code == Property::PositionX) pos.x = v;
            else if (code == Property::PositionY) pos.y = v;
            else pos.z = v;
            tp.object->SetLocalPosition(pos);
        } else {
            SetValue(tp.object, code, track->property, v);
        }
    }
    return true;
}

void Animation::SampleOnly(const AnimationState& s, std::size_t index, SceneObject* root) {
    StatePlan& plan = PlanOf(index, s.clip, root);
    const float t = s.clip->LocalTime(s.time, plan.wraps);
    if (plan.direct && PoseDirect(plan, s.clip->tracks, t, s.weight)) return;
    constexpr std::size_t kOnStack = 16;
    if (!plan.sprites && plan.blends.size() <= kOnStack) {
        // Its tracks go straight to their blends, kept on the stack.
        const std::vector<AnimationTrack>& tracks = s.clip->tracks;
        Blend blends[kOnStack];
        const std::size_t n = plan.blends.size();
        for (std::size_t b = 0; b < n; ++b) {
            const std::uint32_t k = plan.blends[b];
            blends[b] = Start(plan.tracks[k].object, &tracks[k].property, Property(plan.tracks[k].property));
        }
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            TrackPlan& tp = plan.tracks[k];
            if (!tp.object) continue;
            Blend& b = blends[tp.blend];
            b.sum += tracks[k].Evaluate(t, tp.key) * s.weight;
            b.weight += s.weight;
        }
        Apply(blends, n);
        return;
    }
    SampleAll(root);
}

void Animation::Sample() {
    SceneObject* root = sceneObject();
    if (!root) return;
    // Most often one clip poses.
    AnimationState* only = nullptr;
    std::size_t onlyIndex = 0;
    std::size_t i = 0;
    for (AnimationState& s : states_) {
        if (s.enabled && s.weight > 0 && s.clip) {
            if (only) {
                only = nullptr;
                break;
            }
            only = &s;
            onlyIndex = i;
        }
        ++i;
    }
    if (only) SampleOnly(*only, onlyIndex, root);
    else SampleAll(root);
}

void Animation::SampleAll(SceneObject* root) {
    // Clips fading into one another (or with art tracks): the blends' storage is kept from
    // call to call; a pose that activates an object can sample another animation from inside
    // this one, so each depth has its own.
    static std::deque<std::vector<Blend>> scratch;  // growing keeps the others in place
    static std::size_t depth = 0;
    if (scratch.size() <= depth) scratch.emplace_back();
    std::vector<Blend>& blends = scratch[depth];
    blends.clear();
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    std::size_t i = 0;
    for (const AnimationState& s : states_) {
        const std::size_t index = i++;
        if (!s.enabled || s.weight <= 0 || !s.clip) continue;
        const float t = s.clip->LocalTime(s.time);
        StatePlan& plan = PlanOf(index, s.clip, root);
        const std::vector<AnimationTrack>& tracks = s.clip->tracks;
        // The first clip to pose anything lays the blends out as its plan has them; a clip
        // after it looks for each of its tracks' among them.
        const bool first = blends.empty();
        if (first)
            for (const std::uint32_t k : plan.blends)
                blends.push_back(Start(plan.tracks[k].object, &tracks[k].property, Property(plan.tracks[k].property)));
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            TrackPlan& tp = plan.tracks[k];
            if (!tp.object) continue;
            const AnimationTrack& track = tracks[k];
            Blend* b = nullptr;
            if (first) {
                b = &blends[tp.blend];
            } else {
                const Property code = Property(tp.property);
                for (Blend& e : blends)
                    if (e.object == tp.object && e.code == code &&
                        (e.property == &track.property || *e.property == track.property)) {
                        b = &e;
                        break;
                    }
                if (!b) {
                    blends.push_back(Start(tp.object, &track.property, code));
                    b = &blends.back();
                }
            }
            if (tp.sprite) {
                if (s.weight > b->spriteWeight) {
                    b->sprite = &track.SpriteAt(t);
                    b->spriteWeight = s.weight;
                }
            } else {
                b->sum += track.Evaluate(t, tp.key) * s.weight;
                b->weight += s.weight;
            }
        }
    }
    Apply(blends.data(), blends.size());
}

Animation::Step Animation::StepOnly(float dt) {
    // The one enabled state: found without counting the others.
    AnimationState* only = nullptr;
    std::size_t index = 0, i = 0;
    for (AnimationState& s : states_) {
        if (s.enabled) {
            if (only) return kNotTaken;
            only = &s;
            index = i;
        }
        ++i;
    }
    if (!only) return kNotTaken;
    AnimationState& s = *only;
    const AnimationClip* c = s.clip;
    if (!c || !c->events.empty() || s.fadeSpeed > 0) return kNotTaken;
    s.time += dt * s.speed;
    const bool done = s.wrapMode == WrapMode::Once && s.time >= c->length;
    SceneObject* root = sceneObject();
    // A pose through the blends may reach game code (an animatable behaviour, an object
    // activated) that plays or stops clips.
    bool asked = false;
    if (s.weight > 0 && root) {
        StatePlan* plan = index < plans_.states.size() ? &plans_.states[index] : nullptr;
        if (plan && plan->direct && plan->clip == c && plan->root == root &&
            plan->treeVersion == root->treeVersion() && plan->clipsRevision == AnimationClips::Revision()) {
            const float t = c->LocalTime(s.time, plan->wraps);
            if (!PoseDirect(*plan, c->tracks, t, s.weight)) {
                SampleOnly(s, index, root);
                asked = true;
            }
        } else {
            SampleOnly(s, index, root);
            asked = true;
        }
    }
    if (done) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
        s.fadeSpeed = 0;
        s.fadeTarget = 1;
    }
    if (asked) return kAsked;
    return done ? kEnded : kPlays;
}

void Animation::Advance(float dt) {
    // Most often one clip plays, with no events and no fade: its time moves on and it poses.
    if (StepOnly(dt) == kNotTaken) AdvanceAll(dt);
}

void Animation::AdvanceAll(float dt) {
    struct Fired {
        std::string function, argument;
    };
    std::vector<Fired> fired;
    // The states that run out in this step, put back to rest after the pose: the first 64 by
    // bit, so that a step allocates nothing.
    std::uint64_t finished = 0;
    std::vector<std::size_t> finishedMore;
    auto finish = [&](std::size_t k) {
        if (k < 64) finished |= std::uint64_t{1} << k;
        else finishedMore.push_back(k);
    };
    bool playing = false;
    std::size_t i = 0;
    for (AnimationState& s : states_) {
        const std::size_t index = i++;
        if (!s.enabled) continue;
        playing = true;
        if (!s.clip) continue;
        const float before = s.time;
        s.time += dt * s.speed;
        const float len = s.clip->length;
        // Events passed in this step, the start of the clip included on its first step.
        if (!s.clip->events.empty() && s.time > before) {
            if (s.wrapMode == WrapMode::Loop && len > 0) {
                const long first = static_cast<long>(std::floor(before / len));
                const long last = static_cast<long>(std::floor(s.time / len));
                for (long k = first; k <= last && k - first < 64; ++k)
                    for (const AnimationEvent& e : s.clip->events) {
                        const float at = static_cast<float>(k) * len + e.time;
                        if ((at > before || (before == 0 && at == 0)) && at <= s.time) fired.push_back({e.function, e.argument});
                    }
            } else if (s.wrapMode != WrapMode::PingPong) {
                for (const AnimationEvent& e : s.clip->events)
                    if ((e.time > before || (before == 0 && e.time == 0)) && e.time <= s.time)
                        fired.push_back({e.function, e.argument});
            }
        }
        if (s.fadeSpeed > 0) {
            const float step = s.fadeSpeed * std::fabs(dt);
            if (s.weight < s.fadeTarget) s.weight = std::min(s.fadeTarget, s.weight + step);
            else s.weight = std::max(s.fadeTarget, s.weight - step);
            if (s.weight == s.fadeTarget) s.fadeSpeed = 0;
            if (s.weight <= 0 && s.fadeTarget <= 0) finish(index);
        }
        if (s.wrapMode == WrapMode::Once && s.time >= len) finish(index);
    }
    // An idle animation has nothing to fire or pose.
    if (!playing) return;
    Sample();
    auto rest = [this](std::size_t k) {
        AnimationState& s = states_[k];
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
        s.fadeSpeed = 0;
        s.fadeTarget = 1;
    };
    for (std::size_t k = 0; finished; ++k, finished >>= 1)
        if (finished & 1) rest(k);
    for (std::size_t k : finishedMore) rest(k);
    if (fired.empty()) return;
    SceneObject* go = sceneObject();
    for (const Fired& f : fired) {
        // A receiver may destroy or reconfigure the object: look the receivers up each time.
        for (std::size_t b = 0; b < go->behaviours().size(); ++b)
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(go->behaviours()[b].get()))
                r->OnAnimationEvent(f.function, f.argument);
    }
}

void Animation::OnFrame() {
    const float dt = useRealTime ? Clock::realFrameTime() : Clock::frameTime();
    // Idle, the update has nothing to do until a clip is played, faded in or handed out.
    switch (StepOnly(dt)) {
        case kPlays: return;
        case kEnded: SleepFrames(); return;
        case kNotTaken: AdvanceAll(dt); break;
        case kAsked: break;
    }
    if (!isPlaying()) SleepFrames();
}

void Animation::OnEnabled() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisabled() { Stop(); }

}  // namespace host
