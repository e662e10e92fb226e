#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "chips/bomb_pair.h"
#include "host/object.h"
#include "host/task.h"

class Chip;
class SlotForChip;

// The base of the effects that two power-ups swapped together become. An effect is a chip in a
// cell like any other; its routine waits for the board to settle, holds the board still while
// it clears its pattern of cells, and then removes itself. Blasts that reach it while it works
// do not remove it. The mix table says which pair of kind names makes which effect template.
class BombMixEffect : public host::Behaviour {
public:
    // Whether the effect holds the session's `matching` now.
    bool HoldsBoard() const { return holdsBoard_; }
    // The mix table: a pair of kind names -> the key of the effect's object template.
    static inline std::unordered_map<BombPair, std::string> data;

    // The effect's own chip; looked up on first use.
    host::Ref<Chip> chip;
    // While set, the destroy message does nothing; cleared when the effect has finished.
    bool destroingLock = true;

    // Fills the mix table with its six pairs; a second call adds nothing.
    static void Initialize();
    // Whether the table holds the pair of kind names, in either order.
    static bool ContainsPair(const std::string& pa, const std::string& pb);
    static bool ContainsPair(const BombPair& pair);
    // Puts a copy of the effect template of the pair into `slot`; nothing for a pair outside
    // the table, without a catalogue or without a holder.
    static void Mix(const std::string& pa, const std::string& pb, SlotForChip* slot);
    static void Mix(const BombPair& pair, SlotForChip* slot);

    // The chip of the effect's object.
    Chip* GetChip();
    // Receives the chip's destroy message: once unlocked, the chip leaves its cell and the
    // effect's object goes at the end of the frame.
    void DestroyChipFunction();

    // The effect's routine, started on its first frame.
    virtual host::Task MixEffect() = 0;

    bool ReceiveMessage(std::string_view message) override;

protected:
    BombMixEffect() = default;
    BombMixEffect(const BombMixEffect& other);

    void OnFirstFrame() override;
    // Gives back the effect's share of `matching` when it goes before it has finished.
    void OnDestroyed() override;

    // The opening of every routine: waits a frame and for the chip to have a cell, places the
    // effect on that cell, waits for the board to settle (`quietBoard`: nothing swaps, falls
    // or is destroyed; otherwise only no swap and no fall), then holds the board still and
    // counts one board event.
    host::Task Opening(bool quietBoard);
    // The cell of the effect's chip in `x`, `y`; false (and -1, -1) without one.
    bool CenterCell(int& x, int& y);
    // The common ending: lets the board go, waits for the effect's clip to end, hits the
    // blocker of the centre cell and removes the effect.
    host::Task Ending(int sx, int sy);

    // Raises the session's `matching` by one for this effect; a second call does nothing.
    void HoldBoard();
    // Gives that share back; nothing when the effect holds none.
    void ReleaseBoard();

    // Clears cell (x, y): its blocker and jelly take a hit, its chip scores 0.5 and is
    // destroyed. Nothing outside the board.
    static void Crush(int x, int y);
    // Sets off an explosion that knocks the chips around `center`.
    static void Explode(const host::Vector3& center, float radius, float force);
    // Plays the default clip of the effect's object.
    void PlayDefaultClip();

private:
    bool holdsBoard_ = false;
    // The session's counter epoch in which the share was taken: a Reset since then has
    // already wiped it.
    int boardEpoch_ = 0;
};
