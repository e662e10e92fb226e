#pragma once

#include <array>
#include <string>

#include "core/side.h"
#include "host/object.h"
#include "host/task.h"
#include "host/vector.h"

class SlotForChip;

// What every chip on the board shares, whatever its kind: the link to the holder of its cell,
// its colour, power weight and kind name, its own motion towards its holder (a fall that
// accelerates up to a speed limit and snaps onto the cell, or a knock-back that springs back),
// its share of the session's `gravity` counter while it moves, and the requests to match,
// swap, destroy, hide, score and flash it. The kind behaviour on the same object carries out
// the destruction.
class Chip : public host::Cloneable<Chip> {
public:
    // The holder; set by SlotForChip::SetChip, cleared by ParentRemove.
    host::Ref<SlotForChip> parentSlot;
    // Kind name, set by the kind behaviour on creation.
    std::string chipType = "None";
    // Colour index 0..5 (red, green, blue, yellow, purple, orange); negative: no colour.
    int id = 0;
    // Power weight index read by GetPotencial; 0 for plain chips.
    int powerId = 0;
    // Travelling (fall or knock); exactly the chips with `move` set count in `gravity`.
    bool move = false;
    // DestroyChip does nothing while this is false.
    bool destroyable = true;
    // Stamp of the last completed movement; a higher number moved more recently.
    int movementID = 0;
    // Current knock-back velocity; Knock adds to it (a settled chip must be woken to feel it).
    host::Vector3 impulse{};
    // Rest point of the knock-back; z == -1 means none taken yet.
    host::Vector3 impulsParent{0, 0, -1};
    host::Vector3 startPosition{};
    // Velocity of the current fall step.
    host::Vector3 moveVector{};
    // One-way flag: the chip is being destroyed or hidden; it no longer moves or matches.
    bool destroing = false;
    // Fall speed, world units per second.
    float velocity = 0;
    // Fall acceleration, world units per second squared.
    float acceleration = 10;
    // Position before the current fall step's snapping.
    host::Vector3 lastPosition{};
    // Scratch position used while snapping.
    host::Vector3 zVector{};
    // The session's counter epoch in which this chip last counted itself in `gravity`.
    int gravityEpoch = 0;

    // The fall never goes faster than this.
    static inline float velocityLimit = 8;
    // Display colour of each colour index (teleport and colour-mix lightnings).
    static constexpr std::array<host::Color, 6> colors{{
        {0.75f, 0.3f, 0.3f, 1},
        {0.3f, 0.75f, 0.3f, 1},
        {0.3f, 0.5f, 0.75f, 1},
        {0.75f, 0.75f, 0.3f, 1},
        {0.75f, 0.3f, 0.75f, 1},
        {0.75f, 0.6f, 0.3f, 1},
    }};

    // Whether the chip may take part in a match now: coloured, not being destroyed and, while
    // anything moves on the board, settled on its cell with no empty lit gravity cell beside it.
    bool IsMatcheble() const;
    // The weight of this chip's power index.
    int GetPotencial() const { return GetPotencial(powerId); }
    // Weight of a power index: 0 -> 1, 1 -> 7, 2 -> 12, 3 -> 30, anything else -> 0.
    static int GetPotencial(int i);
    // Adds `push` to the knock-back velocity: the chip flies off its cell and springs back.
    void Knock(const host::Vector3& push);
    // A settled chip leaves the frame pass until this is called. Whatever moves a chip other
    // than its own fall (a swap, a teleport), knocks it or gives it a cell calls it.
    void Wake();
    // Tells the cell that it may have arrived: the cell waits asleep while it is on its way.
    // Its own fall and knock-back run after the cells' turn, and RestingCheck looks before the
    // next; whatever else moves a chip calls it (Wake does too), and must during the cells'
    // turn.
    void Moved();
    // Asks for a swap with the chip of the linked neighbour on `side`.
    void Swap(Side side);
    // Leaves the holder: the holder forgets the chip and the chip its holder.
    void ParentRemove();
    // Destroys the chip with its kind's effects; a blocker on its cell takes the hit instead.
    void DestroyChip();
    // Removes the chip at once, without score, sound or effect.
    void HideChip();
    // Awards scoreC * s points (rounded) for a coloured chip and shows them as a bubble.
    void SetScore(float s);
    // Flashes the chip until the session's event counter moves on from `eventCount`.
    void Flashing(int eventCount);
    host::Task FlashingUntil(int eventCount);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Counts this chip in the session's `gravity`, and takes it out again.
    void TakeGravity();
    void GiveGravityBack();
    // Stops counting as moving (when its destruction begins).
    void LeaveGravity();
    // Whether a knock-back is under way: it runs instead of the fall.
    bool Knocked() const;
    // The knock-back step; runs instead of the fall in the frames it applies to.
    void ImpulseStep(float dt);
    void FallStep(float dt);
};
