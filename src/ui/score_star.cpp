#include "ui/score_star.h"

#include "host/clock.h"
#include "session/session_assistant.h"

void ScoreStar::OnEnabled() {
    filled = false;
    lastUpdate = 0;
    image = emptyStar;
    WakeFrames();
}

void ScoreStar::OnFrame() {
    // Only the screen reads the star's picture (the stars a play earns come from its score):
    // where nothing draws, it leaves the passes.
    if (host::Scene::unseen()) {
        SleepFrames();
        return;
    }
    if (filled) {
        // Filled it stays, until enabled again.
        SleepFrames();
        return;
    }
    if (host::Clock::realTime() - lastUpdate < 0.5f) return;
    lastUpdate = host::Clock::realTime();
    const int score = fromCurrentScore ? (SessionAssistant::main ? SessionAssistant::main->score.get() : 0) : SavedBestScore();
    if (StarScore(starType) <= score) {
        filled = true;
        image = fullStar;
    }
}
