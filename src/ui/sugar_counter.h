#pragma once

#include <string>

#include "host/object.h"

// Sugar drops: the level's count (IsLevelTarget) or the drops still to bring down, every frame.
class SugarCounter : public host::Cloneable<SugarCounter> {
public:
    std::string label;
    bool IsLevelTarget = false;

protected:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;
};
