#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"

// The score to reach: the level's first star score, set when enabled.
class TargetScoreCounter : public host::Cloneable<TargetScoreCounter> {
public:
    host::Watched<std::string> label;

protected:
    void OnEnabled() override;
};
