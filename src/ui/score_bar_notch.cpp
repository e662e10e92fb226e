/*
 * Works out the notch's place once per enabling; without a positive third star score the position
 * stays as it was.
 */
#include "ui/score_bar_notch.h"

void ScoreBarNotch::OnEnabled() {
    const LevelProfile* p = LevelProfile::main.get();
    if (!p || p->thirdStarScore <= 0) return;
    position = static_cast<float>(StarScore(star)) / static_cast<float>(p->thirdStarScore);
}
