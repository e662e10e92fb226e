/*
 * Matches the two objects to the language, calling SetActive only where a flag is wrong.
 */
#include "ui/localize_text.h"

#include "ui/game_settings.h"

void LocalizeText::OnFrame() {
    const bool eng = GameSettings::Eng();
    if (host::SceneObject* e = EngText.Get(); e && e->activeFlag() != eng) e->SetActive(eng);
    if (host::SceneObject* r = RusText.Get(); r && r->activeFlag() == eng) r->SetActive(!eng);
}
