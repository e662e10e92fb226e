/*
 * Builds a checked AnimationClip from JSON and holds the parts of clip timing and sampling that
 * are not inline. FromJson fills a local clip, with ReadKey decoding each key, and hands it over
 * once everything has passed. The inline Remainder calls in the header turn to RemainderFar and
 * RemainderKept when their quick range tests fail. Evaluate and SpriteAt rely on the time order of
 * keys that FromJson enforces.
 */
#include "host/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace host {

namespace {

// SpriteAt returns a reference, so a track without keys needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

float RemainderFar(float x, float y) {
    // A looping clip's time keeps growing, so most calls are many lengths in. The remainder is
    // exact, whichever way it is found: for 0 <= x below 2^24 lengths, n = floor(x / y) is
    // right or one off, n * y takes at most 48 bits and x - n * y at most 25, all exact in
    // double, and the one step that puts a one-off n right is exact too.
    const double q = static_cast<double>(x) / static_cast<double>(y);
    // The comparisons are negated so that a NaN also lands in fmod. A negative x goes there too
    // and keeps its sign, which LocalTime corrects by adding a length.
    if (!(x > 0) || !(y > 0) || !(q < 16777216.0)) return std::fmod(x, y);
    const double dy = static_cast<double>(y);
    // For x = 7.5 and y = 2, q is 3.75, its floor 3, and r = 7.5 - 6 = 1.5.
    double r = static_cast<double>(x) - std::floor(q) * dy;
    // When x lies just under a multiple of y, q can round up to the whole number. The floor is
    // then one too many and r negative, and adding y once repairs it.
    if (r < 0) r += dy;
    else if (r >= dy) r -= dy;
    return static_cast<float>(r);
}

float RemainderKept(float x, float y, double& wraps) {
    const float r = RemainderFar(x, y);
    // Where RemainderFar divides, x - r is a whole number of y below 2^24 of them, exactly.
    const double n = (static_cast<double>(x) - static_cast<double>(r)) / static_cast<double>(y);
    const bool kept = x > 0 && y > 0 && n >= 0 && n < 16777216.0;
    // Zero makes the inline shortcut fail for any x outside 0 to y, so the next such call comes
    // back here instead of using a count that is not exact.
    wraps = kept ? n : 0;
    return r;
}

namespace {

// Accepts [time, value] or {"t": time, "v": value}. The time is stored before the value is
// checked, so after false `out` may be half filled and must be dropped, as FromJson does.
bool ReadKey(const nlohmann::json& k, bool sprite, Keyframe& out) {
    const nlohmann::json* t = nullptr;
    const nlohmann::json* v = nullptr;
    if (k.is_array() && k.size() == 2) {
        t = &k[0];
        v = &k[1];
    } else if (k.is_object() && k.contains("t") && k.contains("v")) {
        t = &k["t"];
        v = &k["v"];
    } else {
        return false;
    }
    if (!t->is_number()) return false;
    out.time = t->get<float>();
    if (sprite) {
        if (!v->is_string()) return false;
        out.sprite = v->get<std::string>();
    } else {
        // true and false count as 1 and 0, so an "active" track can be written with either form.
        if (v->is_boolean()) out.value = v->get<bool>() ? 1.0f : 0.0f;
        else if (v->is_number()) out.value = v->get<float>();
        else return false;
    }
    return true;
}

}  // namespace

float AnimationTrack::Evaluate(float time) const {
    // 0 stands for no remembered pair, so a time between the first and last key costs a binary
    // search on each call. Callers that sample steadily should keep their own key.
    std::uint32_t key = 0;
    return Evaluate(time, key);
}

const std::string& AnimationTrack::SpriteAt(float time) const {
    if (keys.empty()) return kEmpty;
    // A time before the first key shows the first key's art.
    const Keyframe* current = &keys.front();
    for (const Keyframe& k : keys) {
        // With keys at 0, 0.5 and 1, a time of 0.7 stops at the third and returns the second. Of
        // several keys at the same time the last one wins.
        if (k.time <= time) current = &k;
        else break;
    }
    return current->sprite;
}

bool AnimationClip::FromJson(const nlohmann::json& j, std::string_view fallbackName, AnimationClip& out,
                             std::string& error) {
    if (!j.is_object()) {
        error = "a clip must be a JSON object";
        return false;
    }
    // Filled apart from `out`, so that a failure at any point leaves the caller's clip as it was.
    AnimationClip clip;
    // A name that is not a string falls back to fallbackName, whereas a wrapMode of the wrong type
    // is refused.
    clip.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string(fallbackName);
    if (j.contains("wrapMode")) {
        const std::string w = j["wrapMode"].is_string() ? j["wrapMode"].get<std::string>() : "";
        if (w == "Once" || w == "Default") clip.wrapMode = WrapMode::Once;
        else if (w == "Loop") clip.wrapMode = WrapMode::Loop;
        else if (w == "PingPong") clip.wrapMode = WrapMode::PingPong;
        else if (w == "ClampForever") clip.wrapMode = WrapMode::ClampForever;
        else {
            error = "wrapMode must be Once, Loop, PingPong or ClampForever";
            return false;
        }
    }
    // Stays 0 for a clip without tracks. Unless the JSON gives a length, the clip then has length
    // 0 and LocalTime answers 0 for every time.
    float lastKey = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) {
            error = "tracks must be an array";
            return false;
        }
        int index = 0;
        for (const auto& tj : j["tracks"]) {
            // Counted from 0, so a fault in the third track is reported as "track 2".
            const std::string where = "track " + std::to_string(index++);
            if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string()) {
                error = where + ": needs a \"property\"";
                return false;
            }
            AnimationTrack t;
            t.property = tj["property"].get<std::string>();
            if (tj.contains("path")) {
                if (!tj["path"].is_string()) {
                    error = where + ": path must be a string";
                    return false;
                }
                t.path = tj["path"].get<std::string>();
            }
            if (tj.contains("interpolation")) {
                const std::string m = tj["interpolation"].is_string() ? tj["interpolation"].get<std::string>() : "";
                if (m == "linear") t.interpolation = KeyInterpolation::Linear;
                else if (m == "smooth") t.interpolation = KeyInterpolation::Smooth;
                else if (m == "step") t.interpolation = KeyInterpolation::Step;
                else {
                    error = where + ": interpolation must be linear, smooth or step";
                    return false;
                }
            }
            // Overrides what the file asked for, as an art name has no in-between and "active" is
            // a switch. It has to follow the reading of both property and interpolation.
            if (t.IsSprite() || t.property == "active") t.interpolation = KeyInterpolation::Step;
            // An empty list must stop here, because keys.back() is read below without a further
            // test.
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
                error = where + ": needs at least one key";
                return false;
            }
            for (const auto& kj : tj["keys"]) {
                Keyframe k;
                if (!ReadKey(kj, t.IsSprite(), k)) {
                    error = where + ": a key is [time, value]" + (t.IsSprite() ? std::string(" with an art name") : "");
                    return false;
                }
                // The binary search in Evaluate needs this order. Equal times are allowed and make
                // a jump: with keys at 0, 0.5, 0.5 and 1, the third key's value takes over at
                // exactly 0.5.
                if (!t.keys.empty() && k.time < t.keys.back().time) {
                    error = where + ": keys must be in time order";
                    return false;
                }
                t.keys.push_back(std::move(k));
            }
            lastKey = std::max(lastKey, t.keys.back().time);
            clip.tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            error = "events must be an array";
            return false;
        }
        for (const auto& ej : j["events"]) {
            if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() || !ej.contains("function") ||
                !ej["function"].is_string()) {
                error = "an event needs a \"time\" and a \"function\"";
                return false;
            }
            AnimationEvent e;
            e.time = ej["time"].get<float>();
            e.function = ej["function"].get<std::string>();
            // An argument that is not a string is skipped without an error.
            if (ej.contains("argument") && ej["argument"].is_string()) e.argument = ej["argument"].get<std::string>();
            clip.events.push_back(std::move(e));
        }
        // Events, unlike keys, may stand in any order in the file. The stable sort keeps those
        // with the same time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    clip.length = lastKey;
    // A given length replaces the last key's time and may be shorter or longer. With keys up to
    // 0.8 and length 0.5, a looping clip starts again at 0.5 and LocalTime does not reach the
    // later keys.
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) {
            error = "length must be a number of seconds";
            return false;
        }
        clip.length = j["length"].get<float>();
    }
    out = std::move(clip);
    return true;
}

}  // namespace host
