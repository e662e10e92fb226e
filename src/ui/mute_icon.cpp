/*
 * Picks one of two sprites each frame from the setting named by a string.
 */
#include "ui/mute_icon.h"

#include "host/ui/image_widget.h"
#include "ui/game_settings.h"

void MuteIcon::OnFrame() {
    // Looked up only while unset, so an image assigned beforehand is kept.
    if (!image) image = GetBehaviour<host::ImageWidget>();
    host::ImageWidget* picture = image.Get();
    if (!picture) return;
    // Any string other than "music" and "sound" follows Eng, not just "language".
    const bool lit = setting == "music" ? GameSettings::MusicOn()
                     : setting == "sound" ? GameSettings::SoundOn()
                                          : GameSettings::Eng();
    picture->sprite = lit ? on : off;
}
