#include "board/board_effects.h"

#include "audio/audio_assistant.h"
#include "board/content_assistant.h"
#include "host/object.h"

void BoardEffects::Effect(std::string_view key, const host::Vector3& position) {
    // An effect only shows: nothing in the game looks for it, and its particles draw their
    // chance from a stream of their own. Where nothing draws, none is made.
    if (host::Scene::unseen()) return;
    if (ContentAssistant::main) ContentAssistant::main->GetItem(key, position);
}

void BoardEffects::Sound(std::string_view name, float pitch) {
    if (AudioAssistant::main) AudioAssistant::main->PlaySound(name, pitch);
}
