#pragma once

#include <vector>

#include "host/object.h"
#include "host/sprite.h"

// Gives a decoration one of several looks: on its first frame it puts a randomly chosen
// sprite on the object's sprite renderer and removes itself.
class RandomSprite : public host::Cloneable<RandomSprite> {
public:
    std::vector<host::Sprite> sprites;

protected:
    void OnFirstFrame() override;
};
