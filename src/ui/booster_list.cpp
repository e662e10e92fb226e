/*
 * Pairs children with their limitations once, at creation, and reads those pairs at every enabling
 * to choose which children show.
 */
#include "ui/booster_list.h"

#include "core/level_profile.h"
#include "ui/booster_button.h"

void BoosterList::Initialize() {
    limitationPairs.clear();
    for (host::SceneObject* child : sceneObject()->children()) {
        const BoosterButton* b = child->GetBehaviour<BoosterButton>();
        if (!b) continue;
        // A child whose mask holds two limitations gets two pairs, so it shows under either.
        for (Limitation l : b->limitationMask) limitationPairs.emplace_back(l, child);
    }
}

void BoosterList::Refresh() {
    const auto profile = LevelProfile::main;
    if (!profile) return;
    const auto children = sceneObject()->children();
    // Hiding comes first, so a pair that does not match cannot hide a child that another pair has
    // shown.
    for (host::SceneObject* child : children) child->SetActive(false);
    for (const auto& [limitation, child] : limitationPairs)
        if (limitation == profile->limitation && child) child->SetActive(true);
}
