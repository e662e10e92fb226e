#pragma once

#include <vector>

#include "host/object.h"
#include "host/task.h"
#include "host/vector.h"

class Chip;
class Slot;

// Animates chips when they change places other than by falling: the player's swap (where the
// game decides whether the swap stands, swings back or becomes a bomb mix), the shuffle's
// instant swap, the knock-back around an explosion and the jump between teleport cells.
class AnimationAssistant : public host::Cloneable<AnimationAssistant> {
public:
    static inline AnimationAssistant* main = nullptr;

    // Seconds for one leg of the swap animation.
    float swapDuration = 0.2f;
    // A swap routine is running; further swap requests are refused.
    bool swaping = false;
    // A swap that makes no match stands all the same.
    bool forceSwap = false;

    // Starts the player's swap of `a` (the chip moved) with `b` while the board is live; the
    // routine's first step runs inside this call, so a second request in the same frame is
    // refused.
    void SwapTwoItem(Chip* a, Chip* b);
    // The swap: refusals, the arc, the hand-over, the match test, the swing-back or the mix,
    // and the bookkeeping of moves and counters.
    host::Task SwapTwoItemRoutine(host::Ref<Chip> a, host::Ref<Chip> b);
    // Exchanges two chips at once, without animation, rules or counters (the shuffle). Nothing
    // unless both exist, differ, have holders and neither cell carries a blocker.
    void SwapTwoItemNow(Chip* a, Chip* b);
    // Gives every chip within `radius` of `center` an outward push that is largest part-way
    // out and zero at the centre and at the rim.
    void Explode(host::Vector3 center, float radius, float force);
    // Shrinks `chip`, moves it into `target` (when that cell is still empty) and grows it back.
    void TeleportChip(Chip* chip, Slot* target);
    host::Task TeleportChipRoutine(host::Ref<Chip> chip, host::Ref<Slot> target);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // Chips in the middle of a teleport: a second request for one of them is refused, so a
    // chip is never shrunk twice over and left small.
    std::vector<host::Ref<Chip>> teleporting_;
};
