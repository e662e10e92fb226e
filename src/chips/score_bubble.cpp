#include "chips/score_bubble.h"

#include "ui/game_settings.h"

#include <cstddef>
#include <string>

#include "board/content_assistant.h"
#include "chips/board_root.h"

void ScoreBubble::Bubbling(int score, host::SceneObject* trans, int id) {
    if (!trans || !ContentAssistant::main) return;
    // Only the player's eyes read a bubble: nothing in the game looks for it, its clip or its
    // label, and it draws no chance. Where nothing draws, none is made.
    if (host::Scene::unseen()) return;
    ScoreBubble* bubble = ContentAssistant::main->GetItem<ScoreBubble>("ScoreBubble", trans->position());
    if (!bubble) return;
    bubble->score = score;
    bubble->colorID = id;
}

void ScoreBubble::OnCreate() { animationc = GetBehaviour<host::Animation>(); }

void ScoreBubble::OnFirstFrame() {
    text = sceneObject()->FindBehaviourBelow<host::TextMesh>();
    if (host::TextMesh* label = text.Get()) {
        label->text = std::to_string(score);
        // Only colour chips score, so the index is a colour; any other keeps the label's own.
        if (colorID >= 0 && colorID < static_cast<int>(colors.size()))
            label->color = colors[static_cast<std::size_t>(colorID)];
    }
    AttachToBoard(sceneObject());
    // With calmer motion the bubble fades in and out where it was scored.
    if (GameSettings::CalmMotion())
        if (host::Animation* a = animationc.Get()) a->Play("ScoreBubbleFade");
}

void ScoreBubble::OnFrame() {
    host::Animation* a = animationc.Get();
    if (!a || !a->isPlaying()) host::SceneObject::Destroy(sceneObject());
}
