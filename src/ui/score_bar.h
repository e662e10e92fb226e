#pragma once

#include "host/object.h"
#include "host/watched.h"

// A bar that fills with the score on the game clock, full at the level's third star score.
// Caught up with the score it sleeps until the score changes.
class ScoreBar : public host::Cloneable<ScoreBar> {
public:
    // The slider's value: the shown score over `max` (0 while `max` is not positive).
    host::Watched<float> value = 0;
    float target = 0;
    float current = 0;
    // The third star score of the level.
    int max = 0;

protected:
    void OnEnabled() override;
    void OnFrame() override;
};
