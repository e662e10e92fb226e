#include "ui/score_star.h"

#include "host/time.h"
#include "session/session_assistant.h"

void ScoreStar::OnEnable() {
    filled = false;
    lastUpdate = 0;
    image = emptyStar;
}

void ScoreStar::Update() {
    if (filled || host::Time::unscaledTime() - lastUpdate < 0.5f) return;
    lastUpdate = host::Time::unscaledTime();
    const int score = fromCurrentScore ? (SessionAssistant::main ? SessionAssistant::main->score : 0) : SavedBestScore();
    if (StarScore(starType) <= score) {
        filled = true;
        image = fullStar;
    }
}
