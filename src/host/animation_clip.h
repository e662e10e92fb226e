#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace host {

// std::fmod(x, y) to the last bit, worked out without the library's long division when x is
// at least 0 and y above it.
float RemainderFar(float x, float y);
inline float Remainder(float x, float y) { return x >= 0 && x < y ? x : RemainderFar(x, y); }
// The same remainder, for a time that moves on a little at a time: `wraps` keeps the whole
// number of y in x found last (start it at 0), so that the next call needs no division while
// x stays within the same y.
float RemainderKept(float x, float y, double& wraps);
inline float Remainder(float x, float y, double& wraps) {
    if (x >= 0 && x < y) return x;
    // x - wraps * y is exact in double for the wraps RemainderKept keeps (below 2^24).
    const double dy = static_cast<double>(y);
    const double r = static_cast<double>(x) - wraps * dy;
    if (x > 0 && r >= 0 && r < dy) return static_cast<float>(r);
    return RemainderKept(x, y, wraps);
}

// What a clip does once its time passes its length.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// How a track moves between two keys.
enum class KeyInterpolation { Linear, Smooth, Step };

// One key of a track: a number, or an art name for sprite tracks.
struct Keyframe {
    float time = 0;
    float value = 0;
    std::string sprite;
};

// Values of one property of one object over the clip's time. `path` names the object: empty
// for the animated object itself, else a child's name ("Glow", or "Body/Glow" for a
// grandchild). Properties: position.x|y|z, scale.x|y|z, scale (all three), rotation
// (degrees about z), color.r|g|b|a (every drawable of the object), sprite (art name),
// active (0 or 1), and any other name that a behaviour of the object takes through
// Animatable.
struct AnimationTrack {
    std::string path;
    std::string property;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Keyframe> keys;  // in time order

    float Evaluate(float time) const;
    // The same value; `key` remembers which pair of keys it fell between (start it at 0), so
    // that a time near the last one's needs no search over the keys.
    float Evaluate(float time, std::uint32_t& key) const;
    const std::string& SpriteAt(float time) const;
    bool IsSprite() const { return property == "sprite"; }
};

// A named call placed on a clip's time line (to hand over to another clip, say).
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

// Keyframe data for an Animation: tracks over the pose of an object and its children.
// Clips live in data/clips/NAME.json:
//   {"name": "Flashing", "length": 0.8, "wrapMode": "Loop",
//    "tracks": [{"path": "Glow", "property": "color.a", "interpolation": "smooth",
//                "keys": [[0, 0], [0.4, 1], [0.8, 0]]}],
//    "events": [{"time": 0.8, "function": "PlayAnimation", "argument": "Idle"}]}
struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // The time within the clip that `time` since its start shows, by the wrap mode.
    float LocalTime(float time) const;
    // The same time; `wraps` keeps the rounds found last (start it at 0) for the next call.
    float LocalTime(float time, double& wraps) const;

    // Reads a clip from JSON; false with a reason when malformed. `fallbackName` names a
    // clip whose JSON carries no "name".
    static bool FromJson(const nlohmann::json& j, std::string_view fallbackName, AnimationClip& out,
                         std::string& error);
};

// Sampled for every playing clip every frame, so kept where the caller can inline them.
inline float AnimationTrack::Evaluate(float time, std::uint32_t& key) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // b is the first key after `time`, a the one before it.
    std::size_t i = key;
    if (!(i > 0 && i < keys.size() && keys[i - 1].time <= time && time < keys[i].time)) {
        auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
        i = static_cast<std::size_t>(it - keys.begin());
        key = static_cast<std::uint32_t>(i);
    }
    const Keyframe& b = keys[i];
    const Keyframe& a = keys[i - 1];
    if (interpolation == KeyInterpolation::Step) return a.value;
    const float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    if (interpolation == KeyInterpolation::Smooth) f = f * f * (3 - 2 * f);
    return a.value + (b.value - a.value) * f;
}

inline float AnimationClip::LocalTime(float time) const {
    double wraps = 0;
    return LocalTime(time, wraps);
}

[[gnu::always_inline]] inline float AnimationClip::LocalTime(float time, double& wraps) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: {
            const float t = Remainder(time, length, wraps);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = Remainder(time, 2 * length, wraps);
            if (t < 0) t += 2 * length;
            return t > length ? 2 * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(time, 0.0f, length);
    }
    return 0;
}

}  // namespace host
