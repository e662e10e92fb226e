/*
 * Reads the saved best score once at each enabling, so a later save shows only after the next one.
 */
#include "ui/best_score_counter.h"

#include "ui/star_type.h"

void BestScoreCounter::OnEnabled() { text = LevelProfile::main ? std::to_string(SavedBestScore()) : std::string(); }
