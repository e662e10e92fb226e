#include "chips/stone_chip.h"

#include "audio/audio_assistant.h"
#include "board/board_effects.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"

void StoneChip::OnCreate() {
    ChipKind::OnCreate();
    if (Chip* c = chip.Get()) c->chipType = "SimpleChip";
}

host::Task StoneChip::DestroyChipFunction() {
    host::SceneObject* go = sceneObject();
    SetMatching(true);
    AudioAssistant::Shot("ChipCrush");
    ChipAnimation::Play(go, "Minimizing");
    co_await host::WaitSeconds{0.1f};

    SetMatching(false);
    if (Chip* c = chip.Get()) c->ParentRemove();
    // The crumble is left where the stone stands when the pause ends; it removes itself.
    BoardEffects::Effect("StoneCrush", go->position());

    while (ChipAnimation::IsPlaying(go)) co_await host::NextFrame{};
    host::SceneObject::Destroy(go);
}
