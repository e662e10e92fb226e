#pragma once

#include <string>

#include "host/object.h"

// One authored entry of the template catalogue: an object template and a category label that
// the game does not read.
struct ContentAssistantItem {
    host::Ref<host::SceneObject> item;
    std::string category;
};
