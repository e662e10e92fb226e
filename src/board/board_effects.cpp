#include "board/board_effects.h"

#include "audio/audio_assistant.h"
#include "board/content_assistant.h"

void BoardEffects::Effect(std::string_view key, const host::Vector3& position) {
    if (ContentAssistant::main) ContentAssistant::main->GetItem(key, position);
}

void BoardEffects::Sound(std::string_view name, float pitch) {
    if (AudioAssistant::main) AudioAssistant::main->PlaySound(name, pitch);
}
