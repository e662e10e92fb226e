#pragma once

#include <string_view>

#include "host/object.h"
#include "host/task.h"

class Chip;

// The kind behaviour of a chip (plain chip, stone, sugar drop, bomb): it finds the chip of its
// object on creation, keeps the session's `matching` counter in step with its own flag, and
// carries out the destruction that Chip::DestroyChip asks for through the message
// "DestroyChipFunction".
class ChipKind : public host::Behaviour {
public:
    // The chip of the same scene object.
    host::Ref<Chip> chip;
    // Behind `matching`.
    bool mMatching = false;
    // The session's counter epoch in which `matching` was last turned on.
    int matchingEpoch = 0;

    // Whether this chip holds the board still as part of its destruction.
    bool matching() const { return mMatching; }
    // Turning the flag on adds 1 to the session's `matching` counter, turning it off takes 1
    // away; setting the value it already has does nothing.
    void SetMatching(bool value);

    // The destroy task.
    virtual host::Task DestroyChipFunction() = 0;

    bool ReceiveMessage(std::string_view message) override;

protected:
    ChipKind() = default;
    ChipKind(const ChipKind&) = default;

    // Finds the chip; kinds that override it call it first.
    void OnCreate() override;
    // Gives back the share of `matching` of an interrupted destruction.
    void OnDestroyed() override;
};
