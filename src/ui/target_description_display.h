#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"

class LevelProfile;

// The sentence that tells the level's goal and its limit, in the player's language, written
// when enabled; empty with no level.
class TargetDescriptionDisplay : public host::Cloneable<TargetDescriptionDisplay> {
public:
    host::Watched<std::string> text;

    // Target sentence, a space, limit sentence (nothing after the space for an unknown limit).
    static std::string Describe(const LevelProfile& profile, bool eng);

protected:
    void OnEnabled() override;
};
