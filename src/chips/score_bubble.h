#pragma once

#include <array>

#include "host/animation.h"
#include "host/object.h"
#include "host/text_mesh.h"
#include "host/vector.h"

// The points just scored, shown where they were scored in the colour of the chip, for as long
// as the bubble's own clip plays.
class ScoreBubble : public host::Cloneable<ScoreBubble> {
public:
    // The label that shows the points (on the object or a child).
    host::Ref<host::TextMesh> text;
    // The animation of the same object; its clip starts by itself and decides the bubble's life.
    host::Ref<host::Animation> animationc;
    // Colour index of the chip that scored.
    int colorID = 0;
    // Points shown.
    int score = 0;

    // Label colour by colour index: bright twins of the chip colours.
    static constexpr std::array<host::Color, 6> colors{{
        {1.0f, 0.3f, 0.3f, 1},
        {0.3f, 1.0f, 0.3f, 1},
        {0.3f, 0.8f, 1.0f, 1},
        {1.0f, 1.0f, 0.3f, 1},
        {1.0f, 0.3f, 1.0f, 1},
        {1.0f, 0.6f, 0.3f, 1},
    }};

    // Shows `score` points at the position of `trans` in the colour of colour index `id`;
    // nothing where nothing draws (host::Scene::unseen).
    static void Bubbling(int score, host::SceneObject* trans, int id);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    // Removes the bubble once its clip no longer plays.
    void OnFrame() override;
};
