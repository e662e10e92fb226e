#pragma once

#include <string>

#include "host/object.h"
#include "host/watched.h"
#include "ui/star_type.h"

// A star that fills once the score reaches its star score (the live score, or the saved best),
// checked twice a second on real time; once filled it stays filled until enabled again. Where
// nothing draws (host::Scene::unseen), it checks nothing.
class ScoreStar : public host::Cloneable<ScoreStar> {
public:
    // The picture shown now: `emptyStar` or `fullStar`.
    host::Watched<std::string> image;
    float lastUpdate = 0;
    bool filled = false;
    std::string fullStar = "star_full";
    std::string emptyStar = "star_empty";
    StarType starType = StarType::First;
    bool fromCurrentScore = true;

protected:
    void OnEnabled() override;
    void OnFrame() override;
};
