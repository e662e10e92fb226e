#pragma once

class AudioAssistant;

// The game's sounds, made at start-up: the variants of every named effect, the pool clips
// "block crash" and "Weed1", and the menu and board music. Until the synthesiser writes their
// samples the clips are silent, with the lengths the finished sounds will have, so that
// everything that waits on a sound (pool sources, music fades) behaves as in the game.
class SoundBank {
public:
    // Puts every clip on the assistant's fields; call before the assistant wakes.
    static void Fill(AudioAssistant& audio);
};
