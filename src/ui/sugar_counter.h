#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"

// Sugar drops: the level's count (IsLevelTarget) or the drops still to bring down, every frame.
class SugarCounter : public host::Cloneable<SugarCounter> {
public:
    host::Watched<std::string> label;
    bool IsLevelTarget = false;

protected:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;
};
