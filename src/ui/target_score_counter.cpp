/*
 * Copies the score on enabling; without a level the old text stays.
 */
#include "ui/target_score_counter.h"

#include "core/level_profile.h"

void TargetScoreCounter::OnEnabled() {
    if (LevelProfile::main) label = std::to_string(LevelProfile::main->firstStarScore);
}
