#pragma once

#include <string>

#include "core/level_profile.h"
#include "host/settings_store.h"

// Which of the level's three star scores a star widget stands for.
enum class StarType : int { First = 0, Second = 1, Third = 2 };

// The current level's star score chosen by `type`; 0 for any other value or with no level.
inline int StarScore(StarType type) {
    const LevelProfile* p = LevelProfile::main.get();
    if (!p) return 0;
    switch (type) {
        case StarType::First: return p->firstStarScore;
        case StarType::Second: return p->secondStarScore;
        case StarType::Third: return p->thirdStarScore;
    }
    return 0;
}

// The saved best score of the current level ("Best_Score_" + level); 0 when absent or with no level.
inline int SavedBestScore() {
    if (!LevelProfile::main) return 0;
    return host::SettingsStore::GetInt("Best_Score_" + std::to_string(LevelProfile::main->level), 0);
}
