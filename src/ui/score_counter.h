#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"
#include "ui/kept_text.h"

// The session's score counting up on the game clock: each frame it closes `updateSpeed` x frame
// time of the gap, at least one point, and never overshoots. Where nothing draws
// (host::Scene::unseen), it counts nothing.
class ScoreCounter : public host::Cloneable<ScoreCounter> {
public:
    // The text shown.
    host::Watched<std::string> label;
    float updateSpeed = 1;
    int target = 0;
    int current = 0;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    KeptText<int> shown_;
};
