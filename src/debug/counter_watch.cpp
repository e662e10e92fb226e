/*
 * Logs an error when the session's animate, matching or gravity counter stays above zero while the
 * board stands still. After a frame, OnAfterFrame compares a number computed from the chips' poses
 * with the previous one and adds up the still time. Once that exceeds the patience limit, Holders
 * describes what stands behind each raised counter. Chips and destructions count only if their
 * epoch equals the session's current one.
 */
#include "debug/counter_watch.h"

#include <cmath>
#include <sstream>

#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/bomb_mix_effect.h"
#include "chips/chip.h"
#include "chips/chip_kind.h"
#include "host/build_checks.h"
#include "host/clock.h"
#include "host/log.h"
#include "input/animation_assistant.h"
#include "session/session_assistant.h"

namespace {

// "SimpleChip id 2 in cell (3, 4)", "CrossBomb id 0, being destroyed, off the board at (1.2, 40)".
std::string ChipText(const Chip& chip) {
    std::ostringstream out;
    out << (chip.chipType.empty() ? "chip" : chip.chipType) << " id " << chip.id;
    if (chip.destroing) out << ", being destroyed,";
    // The cell is reached through the chip's holder; if either link is missing, the scene position
    // is given instead.
    const SlotForChip* holder = chip.parentSlot.Get();
    const Slot* cell = holder ? holder->slot.Get() : nullptr;
    if (cell) {
        out << " in cell (" << cell->x << ", " << cell->y << ")";
    } else {
        const host::Vector3 p = chip.sceneObject()->position();
        out << " off the board at (" << p.x << ", " << p.y << ")";
    }
    return out.str();
}

void AddPart(std::string& out, const std::string& part) {
    if (!out.empty()) out += "; ";
    out += part;
}

}  // namespace

bool CounterWatch::Enabled() { return host::debugBuild || host::sanitizerBuild; }

int CounterWatch::MovingChips() {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s) return 0;
    int n = 0;
    // Holders applies only the first two of these tests, so its list can also contain chips that
    // are being destroyed or have no slot.
    for (const Chip* chip : host::Scene::FindAll<Chip>())
        if (chip->move && chip->gravityEpoch == s->counterEpoch && !chip->destroing && chip->parentSlot) ++n;
    return n;
}

std::string CounterWatch::Holders() {
    const SessionAssistant* s = SessionAssistant::main;
    if (!s) return "";
    std::string out;
    if (s->gravity > 0) {
        int held = 0;
        std::string chips;
        for (const Chip* chip : host::Scene::FindAll<Chip>()) {
            if (!chip->move || chip->gravityEpoch != s->counterEpoch) continue;
            ++held;
            // Only the first eight chips are named, but counting goes on: 11 chips give eight
            // names and "and 3 more".
            if (held <= 8) AddPart(chips, ChipText(*chip));
        }
        std::string part = "gravity " + std::to_string(s->gravity) + ": ";
        part += chips.empty() ? "no moving chip" : chips;
        if (held > 8) part += " and " + std::to_string(held - 8) + " more";
        // Gravity 5 with 3 chips found reports 2 shares without a chip; a negative number means
        // more chips were found than the counter holds.
        if (held != s->gravity) part += " (" + std::to_string(s->gravity - held) + " share(s) without a chip)";
        AddPart(out, part);
    }
    if (s->matching > 0) {
        int held = 0;
        std::string holders;
        for (const ChipKind* kind : host::Scene::FindAll<ChipKind>()) {
            if (!kind->matching() || kind->matchingEpoch != s->counterEpoch) continue;
            ++held;
            // A destruction whose chip is gone still counts as a holder.
            if (const Chip* chip = kind->chip.Get()) AddPart(holders, "destruction of " + ChipText(*chip));
            else AddPart(holders, "a destruction without its chip");
        }
        for (const BombMixEffect* mix : host::Scene::FindAll<BombMixEffect>()) {
            if (!mix->HoldsBoard()) continue;
            ++held;
            const host::Vector3 p = mix->sceneObject()->position();
            std::ostringstream text;
            text << "a bomb mix at (" << p.x << ", " << p.y << ")";
            AddPart(holders, text.str());
        }
        std::string part = "matching " + std::to_string(s->matching) + ": ";
        part += holders.empty() ? "no destruction under way" : holders;
        if (held != s->matching) part += " (" + std::to_string(s->matching - held) + " share(s) without a holder)";
        AddPart(out, part);
    }
    if (s->animate > 0) {
        // No objects are searched for this counter; only the swap flag can narrow the cause down.
        const bool swapping = AnimationAssistant::main && AnimationAssistant::main->swaping;
        AddPart(out, "animate " + std::to_string(s->animate) + (swapping ? ": a swap under way" : ": a swap or a cut"));
    }
    return out;
}

double CounterWatch::BoardPose() {
    double pose = 0;
    int i = 0;
    for (const Chip* chip : host::Scene::FindAll<Chip>()) {
        ++i;
        if (!chip->parentSlot) continue;  // a chip flying off the board is no motion on it
        const host::Vector3 p = chip->sceneObject()->position();
        const host::Vector3 scale = chip->sceneObject()->localScale();
        // Weighting by place in the scan makes two chips that trade places change the sum, which
        // they would not do in a plain total. A still board gives the same number only while the
        // scan order stays the same.
        pose += i * (p.x * 1.3 + p.y * 1.7 + scale.x * 0.9);
    }
    // The count includes chips without a slot, so 40 chips add 0.04 and a chip appearing or
    // vanishing shifts the result too.
    return pose + i * 1e-3;
}

void CounterWatch::OnAfterFrame() {
    const SessionAssistant* s = SessionAssistant::main;
    // Once no counter is above zero the watch rearms, so a later stall is reported anew.
    if (!s || (s->animate <= 0 && s->matching <= 0 && s->gravity <= 0)) {
        stillFor_ = 0;
        reported_ = false;
        return;
    }
    const double pose = BoardPose();
    // The comparison is exact, so the smallest movement restarts the still time. The reported flag
    // is kept, which limits the log to one error until all the counters have come down.
    if (pose != lastPose_) {
        lastPose_ = pose;
        stillFor_ = 0;
        return;
    }
    stillFor_ += host::Clock::realFrameTime();
    if (reported_ || stillFor_ <= patience) return;
    reported_ = true;
    ++reports;
    std::ostringstream seconds;
    seconds << patience;
    host::Log::Error("counter watch: a counter has stayed above 0 for " + seconds.str() +
                     " s while nothing on the board moves: " + Holders());
}
