#pragma once

#include <string_view>

#include "host/animatable.h"
#include "host/object.h"

// Lets the clips of a chip hand over to another clip by name, through events placed in them.
class ChipAnimationEvent : public host::Cloneable<ChipAnimationEvent>, public host::AnimationEventReceiver {
public:
    // Cross-fades the object's animation to the clip `name` over 0.2 s.
    void PlayAnimation(std::string_view name);

    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
};
