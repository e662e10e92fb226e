/*
 * Counts jelly in two ways: the profile's cells with a value above zero, and the Jelly objects now
 * in the scene.
 */
#include "ui/jelly_counter.h"

#include <algorithm>

#include "board/jelly.h"
#include "core/level_profile.h"

long JellyCounter::LevelCount(const LevelProfile& profile) const {
    const auto& cells = profile.jelly;
    return std::count_if(cells.begin(), cells.end(), [](int j) { return j > 0; });
}

long JellyCounter::BoardCount() const { return static_cast<long>(host::Scene::FindAll<Jelly>().size()); }
