/*
 * Runs a kind's destroy task when the destroy message arrives and counts the chip in the session's
 * `matching` at most once, so that OnDestroyed can return a share still held without taking one
 * away twice.
 */
#include "chips/chip_kind.h"

#include "chips/chip.h"
#include "session/session_assistant.h"

void ChipKind::SetMatching(bool value) {
    if (mMatching == value) return;
    mMatching = value;
    SessionAssistant* s = SessionAssistant::main;
    if (!s) return;
    if (value) {
        s->matching += 1;
        matchingEpoch = s->counterEpoch;
    } else if (matchingEpoch == s->counterEpoch) {
        // A share taken before the last Reset was already wiped by it.
        s->matching -= 1;
    }
}

bool ChipKind::ReceiveMessage(std::string_view message) {
    if (message != "DestroyChipFunction") return false;
    StartTask(DestroyChipFunction());
    return true;
}

void ChipKind::OnCreate() { chip = GetBehaviour<Chip>(); }

void ChipKind::OnDestroyed() { SetMatching(false); }
