#pragma once

#include "host/object.h"
#include "host/watched.h"
#include "ui/star_type.h"

// A mark on the score bar where a star's score lies.
class ScoreBarNotch : public host::Cloneable<ScoreBarNotch> {
public:
    host::Watched<StarType> star = StarType::First;
    // Where along the bar the notch sits: the star score over the third star score (0 to 1).
    host::Watched<float> position = 0.0f;

protected:
    void OnEnabled() override;
};
