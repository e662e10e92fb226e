#pragma once

#include <string>

#include "host/object.h"

// Moves: the level's move count (IsLevelTarget) or the moves left, every frame.
class MoveCounter : public host::Cloneable<MoveCounter> {
public:
    std::string label;
    bool IsLevelTarget = false;

protected:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;
};
