#pragma once

#include <string>

#include "host/animation_clip.h"

namespace host {

// The playback of one clip on one Animation: where in the clip it is, how fast it runs and
// how much it counts in the pose. A disabled state is not advanced or sampled.
struct AnimationState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float time = 0;     // seconds since the start (a looping clip's time keeps growing)
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Once;

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void SetNormalizedTime(float t) { time = t * length(); }

    // Cross-fade bookkeeping: the weight moves towards fadeTarget at fadeSpeed per second.
    float fadeTarget = 1;
    float fadeSpeed = 0;
};

}  // namespace host
