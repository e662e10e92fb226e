#pragma once

#include <string>

#include "host/object.h"

// Blocks: on the level (IsLevelTarget, from the profile's cells) or left on the board, refreshed
// at most every 0.3 s of real time.
class BlockCounter : public host::Cloneable<BlockCounter> {
public:
    std::string label;
    float lastUpdate = 0;
    bool IsLevelTarget = false;

protected:
    void OnEnable() override;
    void Update() override;
};
