#pragma once

#include <string>

#include "host/object.h"

class LevelButton;
namespace host {
class ImageWidget;
}

// A map button's stars, from the level's saved best score: one, two or three, or none.
class ScoreStarFromMemory : public host::Cloneable<ScoreStarFromMemory> {
public:
    host::Ref<host::ImageWidget> image;
    std::string oneStar = "stars_1";
    std::string twoStar = "stars_2";
    std::string threeStar = "stars_3";
    host::Ref<LevelButton> button;

    int HowManyStars() const;
    // The star count of level `level` from its best score (0 without a button of that number).
    static int HowManyStars(int level);
    // The count for a best score `b` against star scores f, s, t (each strictly passed).
    static int StarsFor(int b, int f, int s, int t);

protected:
    void OnCreate() override;
    void OnEnabled() override;
};
