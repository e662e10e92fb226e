#pragma once

#include <string>

#include "host/object.h"

// The score to reach: the level's first star score, set when enabled.
class TargetScoreCounter : public host::Cloneable<TargetScoreCounter> {
public:
    std::string label;

protected:
    void OnEnabled() override;
};
