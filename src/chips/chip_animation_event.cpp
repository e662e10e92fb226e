/*
 * Answers the clip event "PlayAnimation" by cross-fading to the clip named in its argument; other
 * events are ignored.
 */
#include "chips/chip_animation_event.h"

#include "host/animation.h"

void ChipAnimationEvent::PlayAnimation(std::string_view name) {
    if (host::Animation* a = GetBehaviour<host::Animation>()) a->CrossFade(name, 0.2f);
}

void ChipAnimationEvent::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "PlayAnimation") PlayAnimation(argument);
}
