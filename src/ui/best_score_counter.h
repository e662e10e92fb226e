#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"

// The saved best score of the current level, set when enabled; empty with no level.
class BestScoreCounter : public host::Cloneable<BestScoreCounter> {
public:
    host::Watched<std::string> text;

protected:
    void OnEnabled() override;
};
