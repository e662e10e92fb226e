#pragma once

#include "host/object.h"

// Two versions of a piece of interface, Russian and English: every frame the one of the
// player's language is shown and the other hidden.
class LocalizeText : public host::Cloneable<LocalizeText> {
public:
    host::Ref<host::SceneObject> RusText;
    host::Ref<host::SceneObject> EngText;

protected:
    void OnEnabled() override { OnFrame(); }
    void OnFrame() override;
};
