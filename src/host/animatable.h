#pragma once

#include <string_view>

namespace host {

// A behaviour whose own values animation clips may drive (a UI group's alpha, an image's
// colour): clip tracks with properties other than the transform's and the drawables' go to
// every Animatable behaviour of the track's object.
class Animatable {
public:
    virtual ~Animatable() = default;
    // Sets `property` to `value`; returns whether this behaviour has that property.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
    // The current value of `property` (used to blend a clip in); false when unknown.
    virtual bool GetAnimatedFloat(std::string_view property, float& value) const = 0;
};

// A behaviour that hears the events placed on the clips of its object's Animation.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, std::string_view argument) = 0;
};

}  // namespace host
