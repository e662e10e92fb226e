#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"

class LevelProfile;

// A count of board pieces of one sort: on the level (IsLevelTarget, from the profile's cells) or
// left on the board, written into `label` at most every 0.3 s of real time. Each sort says how
// to count them both ways.
class CellCounter : public host::Behaviour {
public:
    host::Watched<std::string> label;
    float lastUpdate = 0;
    bool IsLevelTarget = false;

protected:
    CellCounter() = default;
    CellCounter(const CellCounter&) = default;

    void OnEnabled() override;
    void OnFrame() override;

    // The pieces the level starts with, from its profile's cells.
    virtual long LevelCount(const LevelProfile& profile) const = 0;
    // The pieces now on the board.
    virtual long BoardCount() const = 0;
};
