#pragma once

#include "host/object.h"
#include "ui/star_type.h"

// A mark on the score bar where a star's score lies.
class ScoreBarNotch : public host::Cloneable<ScoreBarNotch> {
public:
    StarType star = StarType::First;
    // Where along the bar the notch sits: the star score over the third star score (0 to 1).
    float position = 0;

protected:
    void OnEnabled() override;
};
