/*
 * Turns a level's stored best score into a star picture each time it is enabled: the map button
 * gives the level number, which leads to the stored score and the star scores to compare.
 */
#include "ui/score_star_from_memory.h"

#include "core/level_profile.h"
#include "host/settings_store.h"
#include "host/ui/image_widget.h"
#include "ui/level_button.h"

void ScoreStarFromMemory::OnCreate() {
    image = GetBehaviour<host::ImageWidget>();
    // Climbs from the object itself to the nearest ancestor with a LevelButton; a button set
    // beforehand ends the search at once.
    for (host::SceneObject* go = sceneObject(); go && !button; go = go->parent()) button = go->GetBehaviour<LevelButton>();
}

// With star scores 100, 200 and 300, a best of 100 gives 0, 250 gives 2 and 301 gives 3.
int ScoreStarFromMemory::StarsFor(int b, int f, int s, int t) {
    int stars = b > f ? 1 : 0;
    if (b > s) stars = b > f ? 2 : 1;
    if (b > t) stars += 1;
    return stars;
}

int ScoreStarFromMemory::HowManyStars(int level) {
    LevelButton* b = LevelButton::Find(level);
    if (!b || !b->profile) return 0;
    const int best = host::SettingsStore::GetInt("Best_Score_" + std::to_string(level), 0);
    const LevelProfile& p = *b->profile;
    return StarsFor(best, p.firstStarScore, p.secondStarScore, p.thirdStarScore);
}

int ScoreStarFromMemory::HowManyStars() const { return button ? HowManyStars(button->GetNumber()) : 0; }

void ScoreStarFromMemory::OnEnabled() {
    host::ImageWidget* picture = image.Get();
    if (!picture) return;
    // Switched on first, because an earlier showing without stars may have left the picture
    // disabled.
    picture->SetEnabled(true);
    switch (HowManyStars()) {
        case 0: picture->SetEnabled(false); break;
        case 1: picture->sprite = oneStar; break;
        case 2: picture->sprite = twoStar; break;
        default: picture->sprite = threeStar; break;
    }
}
