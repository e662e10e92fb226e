#pragma once

class AudioAssistant;

// The game's sounds: the variants of every named effect, the pool clips "block crash" and
// "Weed1", and the menu and board music, all made by the synthesiser. They are made once per
// run, on the first Fill, and shared by every assistant after that. While the installed audio
// device is one nobody hears (headless runs, tests), the clips keep their lengths but get no
// samples, so a run waits on sounds exactly as the game does without paying for synthesis.
class SoundBank {
public:
    // Puts every clip on the assistant's fields; call before the assistant wakes.
    static void Fill(AudioAssistant& audio);
};
