#include "board/slot_gravity.h"

#include <algorithm>
#include <bit>

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "chips/chip.h"
#include "host/clock.h"
#include "host/random.h"
#include "session/session_assistant.h"

void SlotGravity::OnCreate() {
    restEpoch_ = 0;  // a copy starts with no answer of its own
    marks_ = Marks::unknown;
    slot = GetBehaviour<Slot>();
    slotForChip = GetBehaviour<SlotForChip>();
    transit_ = false;
    asleep_ = false;
    pending_ = false;
    listed_ = false;
    listIndex_ = -1;  // a copy's bit is its original's
    waitsForGate_ = false;
    if (SlotForChip* holder = slotForChip.Get()) holder->gravity_ = this;
}

void SlotGravity::OnFirstFrame() { Shading(); }

void SlotGravity::OnFrame() {
    SettleRestingDraws(CreationSerial());
    if (Resting()) {
        // Nothing the reaction reads has changed since it found this chip at rest: only the
        // gate and the chip's place decide whether the draw happens.
        if (restDraws_ && GateOpen()) {
            Chip* c = holder_->GetChip();
            if (c && c->sceneObject()->position() == sceneObject()->position()) host::Random::Value();
        }
        Sleep(restDraws_);
        return;
    }
    // With the gate shut the reaction does nothing at all.
    const bool gate = GateOpen();
    if (gate) GravityReaction();
    SlotForChip* holder = slotForChip.Get();
    if (Resting()) {
        Sleep(restDraws_);
    } else if (holder && slot && !holder->GetChip()) {
        // An empty cell has nothing to do until a chip comes in.
        Occupancy own{};
        reads_ = &own;
        NoteRead(slot.Get());
        reads_ = nullptr;
        RecordRest(holder, own, false);
        Sleep(false);
    } else if (holder && holder->gravity_ == this) {
        // The chip is on its way to this cell: nothing happens here until it arrives
        // (ChipMayHaveArrived), whatever else changes on the board.
        Chip* c = holder->GetChip();
        if (c && c->sceneObject()->position() != sceneObject()->position()) {
            holder_ = holder;
            Sleep(false);
            SetTransit(asleep_);
        }
    }
    if (!gate && !asleep_) SleepUntilGateOpens();
}

void SlotGravity::ChipMayHaveArrived() {
    if (!transit_) return;
    SetTransit(false);
    asleep_ = false;
    LeaveSleepers(this);
    WakeFrames();
}

void SlotGravity::ChipRestChanged(const Chip* c) {
    const SlotForChip* holder = c->parentSlot.Get();
    SlotGravity* g = holder ? holder->gravity_ : nullptr;
    if (!g) NoteRestEvent();
    else if (g->pending_) NoteRestEventOf(g);
}

void SlotGravity::OnDestroyed() {
    if (!asleep_) {
        ReleaseListIndex();
        return;
    }
    NoteRestEvent();
    if (waitsForGate_) std::erase(gated_, this);
    else LeaveSleepers(this);
    LeavePendingDraws(this);
    settleFromKnown_ = false;
    asleep_ = false;
    pending_ = false;
    UnlistReads();
    waitsForGate_ = false;
    SetTransit(false);
    ReleaseListIndex();
}

bool SlotGravity::MaySleep() {
    if (marks_ == Marks::unknown) {
        // Only the cells of a board whose folder has both marks around them sleep: the check
        // before them wakes them, the draws after them are made for them. The marks go only
        // with the folder, and so with the cells.
        host::SceneObject* folder = sceneObject()->parent();
        RestingCheck* check = folder ? folder->GetBehaviour<RestingCheck>() : nullptr;
        RestingDraws* end = folder ? folder->GetBehaviour<RestingDraws>() : nullptr;
        const bool around = check && end && check->CreationSerial() < CreationSerial() &&
                            end->CreationSerial() > CreationSerial();
        marks_ = around ? Marks::around : Marks::none;
    }
    return marks_ == Marks::around;
}

void SlotGravity::SleepUntilGateOpens() {
    if (!sleepAtRest || asleep_ || !MaySleep()) return;
    asleep_ = true;
    waitsForGate_ = true;
    gated_.push_back(this);
    WakeCheck();
    SleepFrames();
}

void SlotGravity::WakeGated() {
    for (SlotGravity* g : gated_) {
        g->asleep_ = false;
        g->waitsForGate_ = false;
        g->WakeFrames();
    }
    gated_.clear();
}

std::vector<SlotGravity::PendingDraw>::iterator SlotGravity::PendingFrom(std::uint64_t serial) {
    return std::lower_bound(pendingDraws_.begin(), pendingDraws_.end(), serial,
                            [](const PendingDraw& p, std::uint64_t s) { return p.serial < s; });
}

void SlotGravity::LeavePendingDraws(SlotGravity* g) {
    // The list is in creation order, and each cell is in it once.
    const auto at = PendingFrom(g->CreationSerial());
    if (at != pendingDraws_.end() && at->cell == g) pendingDraws_.erase(at);
    else std::erase_if(pendingDraws_, [g](const PendingDraw& p) { return p.cell == g; });
}

void SlotGravity::Sleep(bool draws) {
    if (!sleepAtRest || asleep_ || !MaySleep()) return;
    sleptEpoch_ = shapeEpoch_;
    sleptOccupancy_ = occupancy_;
    if (draws) {
        if (listIndex_ < 0) TakeListIndex();
        pendingDraws_.insert(PendingFrom(CreationSerial()), PendingDraw{CreationSerial(), this, sceneObject(), listIndex_});
        ForgetSettled(this);
        pending_ = true;
        // It has drawn for this frame itself, and every one before it has had its draw made.
        NewFrameSettles();
        settledSerial_ = std::max(settledSerial_, CreationSerial());
        settleFromKnown_ = false;
    }
    asleep_ = true;
    sleeperAt_ = sleepers_.size();
    sleepers_.push_back(this);
    ListReads();
    if (draws) NotePendingChange();
    SleepFrames();
}

void SlotGravity::LeaveSleepers(SlotGravity* g) {
    // Their order does not matter: the last one takes the place of the one leaving.
    const std::size_t at = g->sleeperAt_;
    if (at >= sleepers_.size() || sleepers_[at] != g) {
        std::erase(sleepers_, g);
        RenumberSleepers();
        return;
    }
    SlotGravity* last = sleepers_.back();
    sleepers_[at] = last;
    last->sleeperAt_ = at;
    sleepers_.pop_back();
}

void SlotGravity::RenumberSleepers() {
    for (std::size_t i = 0; i < sleepers_.size(); ++i) sleepers_[i]->sleeperAt_ = i;
}

void SlotGravity::Wake(const std::vector<SlotGravity*>& woken) {
    // Waking lets each answer again at its own place in the pass: one already passed this
    // frame has had its draw made (every behaviour of the cells' pass settles first). No chip
    // changes by it: the kept answers of the others stand.
    NotePendingChange();
    for (SlotGravity* g : woken) {
        g->asleep_ = false;
        g->UnlistReads();
        g->SetTransit(false);
        if (g->pending_) {
            LeavePendingDraws(g);
            g->pending_ = false;
            settleFromKnown_ = false;
        }
        g->WakeFrames();
    }
}

void SlotGravity::WakeSleepers(int index) {
    if (index >= 0) {
        // The sleepers listed as readers of this cell (a cell waiting for its chip on the way
        // is not: it stays asleep whatever it read).
        const std::size_t cell = static_cast<std::size_t>(index);
        const std::size_t word = cell / 64;
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        std::vector<SlotGravity*>& woken = woken_;
        woken.clear();
        const Occupancy& bits = readerBits_[cell];
        for (std::size_t w = 0; w < bits.size(); ++w)
            for (std::uint64_t b = bits[w]; b != 0; b &= b - 1)
                woken.push_back(listedByIndex_[w * 64 + static_cast<std::size_t>(std::countr_zero(b))]);
        for (SlotGravity* g : unindexed_)
            if (g->listedMask_[word] & bit) woken.push_back(g);
        if (woken.empty()) return;
        for (SlotGravity* g : woken) LeaveSleepers(g);
        Wake(woken);
        woken.clear();
        return;
    }
    std::vector<SlotGravity*>& woken = woken_;
    woken.clear();
    woken.swap(sleepers_);
    sleepers_.clear();
    pendingDraws_.clear();
    settleFromKnown_ = false;
    Wake(woken);
    woken.clear();
}

void SlotGravity::WakeStale() {
    // Every sleeper found the fill as sleptOccupancy_ holds it where it read: those that read
    // a cell whose fill differs now no longer stand.
    for (std::size_t w = 0; w < occupancy_.size(); ++w) {
        for (std::uint64_t differ = sleptOccupancy_[w] ^ occupancy_[w]; differ != 0; differ &= differ - 1)
            WakeSleepers(static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(differ))));
    }
}

void SlotGravity::ListReads() {
    if (listed_) UnlistReads();
    listedMask_ = restMask_;
    listed_ = true;
    if (listIndex_ < 0) TakeListIndex();
    if (listIndex_ < 0) {
        unindexed_.push_back(this);
        return;
    }
    const std::size_t word = static_cast<std::size_t>(listIndex_) / 64;
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(listIndex_) % 64);
    for (std::size_t w = 0; w < listedMask_.size(); ++w)
        for (std::uint64_t bits = listedMask_[w]; bits != 0; bits &= bits - 1)
            readerBits_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))][word] |= bit;
}

void SlotGravity::UnlistReads() {
    if (!listed_) return;
    listed_ = false;
    if (listIndex_ < 0) {
        std::erase(unindexed_, this);
        return;
    }
    const std::size_t word = static_cast<std::size_t>(listIndex_) / 64;
    const std::uint64_t keep = ~(std::uint64_t{1} << (static_cast<unsigned>(listIndex_) % 64));
    for (std::size_t w = 0; w < listedMask_.size(); ++w)
        for (std::uint64_t bits = listedMask_[w]; bits != 0; bits &= bits - 1)
            readerBits_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))][word] &= keep;
}

void SlotGravity::TakeListIndex() {
    if (!freeListIndices_.empty()) {
        listIndex_ = freeListIndices_.back();
        freeListIndices_.pop_back();
    } else if (nextListIndex_ < occupancyCells) {
        listIndex_ = nextListIndex_++;
    } else {
        return;
    }
    listedByIndex_[static_cast<std::size_t>(listIndex_)] = this;
}

void SlotGravity::ReleaseListIndex() {
    UnlistReads();
    if (listIndex_ < 0) return;
    listedByIndex_[static_cast<std::size_t>(listIndex_)] = nullptr;
    freeListIndices_.push_back(listIndex_);
    listIndex_ = -1;
}

void SlotGravity::NoteRead(const Slot* cell) {
    if (!reads_ || !cell) return;
    const SlotForChip* holder = cell->slotForChip.Get();
    const int index = holder ? holder->OccupancyIndex() : -1;
    if (index < 0) return;  // its changes move the shape epoch on
    (*reads_)[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (static_cast<unsigned>(index) % 64);
}

void SlotGravity::NewFrameSettles() {
    const std::int64_t frame = host::Clock::frameCount();
    if (settledFrame_ == frame) return;
    settledFrame_ = frame;
    settledSerial_ = 0;
    settleFrom_ = 0;
    settleFromKnown_ = true;
}

void SlotGravity::SettleDraws(std::uint64_t serial) {
    NewFrameSettles();
    if (serial <= settledSerial_) return;
    const std::uint64_t from = settledSerial_;
    settledSerial_ = serial;
    // The pending cells created after `from` and before `serial`: from where the last settling
    // stopped, while the list and the settled mark stand as it left them.
    const std::size_t at = settleFromKnown_
                               ? settleFrom_
                               : static_cast<std::size_t>(
                                     std::upper_bound(pendingDraws_.begin(), pendingDraws_.end(), from,
                                                      [](std::uint64_t s, const PendingDraw& p) { return s < p.serial; }) -
                                     pendingDraws_.begin());
    std::size_t end = pendingDraws_.size();
    if (serial != UINT64_MAX)
        for (end = at; end < pendingDraws_.size() && pendingDraws_[end].serial < serial;) ++end;
    settleFrom_ = end;
    settleFromKnown_ = true;
    if (end == at) return;  // none of them had its turn since: nothing to draw
    // Nothing ran between these cells' places in the pass and now: the gate stands as it did.
    if (!GateOpen()) return;
    const bool whole = from == 0 && serial == UINT64_MAX;
    if (whole && wholeEvents_ == restEvents_) {
        // The same sleeping cells with the same settled chips as last time.
        host::Random::Skip(wholeDraws_);
        return;
    }
    std::uint64_t draws = 0;
    bool settled = true;  // every chip counted sleeps
    for (std::size_t i = at; i < end; ++i) {
        const PendingDraw& p = pendingDraws_[i];
        SlotGravity* g = p.cell;
        const host::SceneObject* cell = p.object;
        if (!g->enabled() || !cell->activeInTree() || cell->IsDestroyPending()) continue;
        std::uint64_t* known = p.index >= 0 ? &settledAt_[static_cast<std::size_t>(p.index)] : nullptr;
        if (known && *known == settleStamp_) {  // its chip, asleep on it as last found
            ++draws;
            continue;
        }
        Chip* c = g->holder_->GetChip();
        if (!c) continue;
        // A settled chip sleeps only on its cell, and whatever moves it wakes it.
        if (c->framesAsleep() && !c->destroing) {
            ++draws;
            if (known) *known = settleStamp_;
        } else if (c->sceneObject()->position() == cell->position()) {
            ++draws;
            settled = false;
        } else {
            settled = false;
        }
    }
    if (whole) {
        wholeEvents_ = settled ? restEvents_ : 0;
        wholeDraws_ = draws;
    }
    if (draws) host::Random::Skip(draws);
}

void SlotGravity::WakeCheck() {
    if (check_ && check_->framesAsleep()) check_->WakeFrames();
}

void RestingCheck::OnCreate() { SlotGravity::check_ = this; }

void RestingCheck::OnDestroyed() {
    if (SlotGravity::check_ == this) SlotGravity::check_ = nullptr;
}

void RestingCheck::OnFrame() {
    SlotGravity::inCellsPass_ = true;
    if (!SlotGravity::gated_.empty() && SlotGravity::GateOpen()) SlotGravity::WakeGated();
    if (!SlotGravity::sleepers_.empty()) Look();
    // Until a change outside the cells' pass, or a cell waiting, there is nothing to look at.
    if (SlotGravity::gated_.empty() && SlotGravity::waitingForChips_.empty() && SlotGravity::sleepAtRest &&
        SlotGravity::check_ == this)
        SleepFrames();
}

void RestingCheck::Look() {
    // Whatever moves a chip tells its cell (Chip::Moved); this look before the cells' turn
    // makes sure none waits on after its chip came.
    // The cells whose chip came leave the list in one sweep, the others keeping their order;
    // then each wakes as ChipMayHaveArrived wakes it.
    auto& waiting = SlotGravity::waitingForChips_;
    auto& arrived = SlotGravity::woken_;
    arrived.clear();
    std::size_t kept = 0;
    for (const SlotGravity::Waiting& w : waiting) {
        const Chip* c = w.holder->GetChip();
        if (c && c->sceneObject()->position() == w.object->position()) arrived.push_back(w.cell);
        else waiting[kept++] = w;
    }
    if (arrived.empty()) return LookAtSleepers();
    waiting.resize(kept);
    for (SlotGravity* g : arrived) {
        g->transit_ = false;
        g->asleep_ = false;
        SlotGravity::LeaveSleepers(g);
        g->WakeFrames();
    }
    arrived.clear();
    LookAtSleepers();
}

void RestingCheck::LookAtSleepers() {
    if (SlotGravity::sleptEpoch_ != SlotGravity::shapeEpoch_) SlotGravity::WakeSleepers(-1);
    else if (!SlotGravity::Same(SlotGravity::sleptOccupancy_, SlotGravity::occupancy_)) SlotGravity::WakeStale();
    SlotGravity::sleptOccupancy_ = SlotGravity::occupancy_;
}

void RestingDraws::OnFrame() {
    using G = SlotGravity;
    const std::int64_t frame = host::Clock::frameCount();
    if (G::settledFrame_ != frame && !G::pendingDraws_.empty() && G::wholeEvents_ == G::restEvents_) {
        // No cell of the pass ran, and the last count of all the pending draws still holds: the
        // settling of the whole pass in one step.
        G::settledFrame_ = frame;
        G::settledSerial_ = UINT64_MAX;
        G::settleFrom_ = G::pendingDraws_.size();
        G::settleFromKnown_ = true;
        if (G::GateOpen()) host::Random::Skip(G::wholeDraws_);
    } else {
        G::SettleRestingDraws(UINT64_MAX);
    }
    G::inCellsPass_ = false;
}

int SlotGravity::TakeOccupancyIndex() {
    if (!freeOccupancy_.empty()) {
        const int index = freeOccupancy_.back();
        freeOccupancy_.pop_back();
        return index;
    }
    return nextOccupancy_ < occupancyCells ? nextOccupancy_++ : -1;
}

void SlotGravity::ReleaseOccupancyIndex(int index) {
    if (index < 0) return;
    SetOccupied(index, false);
    freeOccupancy_.push_back(index);
}

bool SlotGravity::ReceiveMessage(std::string_view message) {
    if (message != "GravityReaction") return false;
    GravityReaction();
    return true;
}

bool SlotGravity::GateOpen() { return SessionAssistant::main && SessionAssistant::main->CanIGravity(); }

void SlotGravity::Shading() {
    Slot* self = slot.Get();
    FieldAssistant* fa = FieldAssistant::main;
    if (!self || !fa) return;
    BoardChanged();
    const int top = FieldAssistant::height();
    // Up the column by the links: a cell's link up leads to the cell above it on the board,
    // and stands only while nothing cuts the way.
    Slot* s = fa->GetSlot(self->x, self->y);
    for (int yy = self->y; s && yy < top; ++yy) {
        // A source is checked before gravity: a generator or teleport target lights itself.
        if (!s->GetBlock() && (s->generator || s->teleportTarget)) {
            shadow = false;
            return;
        }
        if (!s->gravity) break;
        s = (*s)[Side::Top];
    }
    shadow = true;
}

void SlotGravity::Reshading() {
    FieldAssistant* fa = FieldAssistant::main;
    if (!fa) return;
    // Disabled gravity behaviours (under a branch) are shaded too: neighbours read them.
    for (auto& [key, ref] : fa->slots)
        if (Slot* s = ref.Get())
            if (SlotGravity* g = s->slotGravity.Get()) g->Shading();
}

void SlotGravity::GravityReaction() {
    if (!GateOpen()) return;
    Slot* self = slot.Get();
    SlotForChip* holder = slotForChip.Get();
    if (!self || !holder) return;
    chip = holder->GetChip();
    Chip* c = chip.Get();
    if (!c) return;
    if (c->sceneObject()->position() != sceneObject()->position()) return;
    if (Resting()) {
        if (restDraws_) host::Random::Value();
        return;
    }
    // Which cells' fill the answer reads, for the answer to stand while they stay as they are.
    Occupancy read{};
    reads_ = &read;
    NoteRead(self);
    Slot* below = (*self)[Side::Bottom];
    if (!below || !below->gravity || !self->gravity) {
        reads_ = nullptr;
        RecordRest(holder, read, false);
        return;
    }
    NoteRead(below);
    if (below->GetChip()) {
        // Both sides are tried; when both succeed the second wins, so either side is taken
        // with probability one half.
        if (host::Random::Value() > 0.5f) {
            SlideLeft();
            SlideRight();
        } else {
            SlideRight();
            SlideLeft();
        }
        reads_ = nullptr;
        if (holder->GetChip() == c) RecordRest(holder, read, true);  // neither slide moved the chip
        return;
    }
    reads_ = nullptr;
    below->SetChip(c);
}

void SlotGravity::SlideLeft() { Slide(-1); }

void SlotGravity::SlideRight() { Slide(1); }

void SlotGravity::Slide(int dx) {
    Slot* self = slot.Get();
    Chip* c = chip.Get();
    if (!self || !c) return;
    const Side diagonal = dx < 0 ? Side::BottomLeft : Side::BottomRight;
    const Side side = dx < 0 ? Side::Left : Side::Right;
    Slot* d = (*self)[diagonal];
    if (!d || !d->gravity) return;
    Slot* below = (*self)[Side::Bottom];
    Slot* beside = (*self)[side];
    const bool open = (below && (*below)[side]) || (beside && (*beside)[Side::Bottom]);
    if (!open) return;
    NoteRead(d);
    if (d->GetChip()) return;
    if (!d->GetShadow()) return;
    if (d->GetChipShadow()) return;
    Occupancy* read = reads_;
    reads_ = nullptr;
    d->SetChip(c);
    reads_ = read;
}
