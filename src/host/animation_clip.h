#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace host {

// std::fmod(x, y) to the last bit, worked out without the library's long division when x is
// at least 0 and y above it.
float Remainder(float x, float y);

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

    // Reads a clip from JSON; false with a reason when malformed. `fallbackName` names a
    // clip whose JSON carries no "name".
    static bool FromJson(const nlohmann::json& j, std::string_view fallbackName, AnimationClip& out,
                         std::string& error);
};

}  // namespace host
