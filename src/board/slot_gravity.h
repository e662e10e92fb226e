#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/object.h"

class Chip;
class Slot;
class SlotForChip;
class RestingCheck;

// Falling on one cell: hands the cell's resting chip to the cell below, or diagonally into a
// shadowed cell that nothing above will fill.
class SlotGravity : public host::Cloneable<SlotGravity> {
    // The fill of up to `occupancyCells` cells, a bit each.
    static constexpr int occupancyCells = 256;
    using Occupancy = std::array<std::uint64_t, occupancyCells / 64>;

public:
    host::Ref<Slot> slot;
    host::Ref<SlotForChip> slotForChip;
    // The chip being examined.
    host::Ref<Chip> chip;
    // No straight fall from a chip source reaches this cell.
    bool shadow = false;

    // Recomputes `shadow` by walking up the cell's column.
    void Shading();
    // Shading of every cell of the board.
    static void Reshading();
    // Moves the resting chip down, or diagonally when the cell below is full.
    void GravityReaction();
    void SlideLeft();
    void SlideRight();

    // Whether settled chips, full chip sources and resting cells leave the frame pass until
    // something wakes them. Off, every one stays listed and finds nothing to do: a play must
    // come out the same either way.
    static inline bool sleepAtRest = true;

    // Whether falls, slides, generation and teleports may act now (the session's gate).
    static bool GateOpen();
    // To be called whenever something a resting chip's fall or slide reads may have changed:
    // a chip put into or taken from a cell, a chip destroyed, a cell's gravity, shadow or links.
    // The match analysis keeps its last empty answer by BoardEpoch, so the writes of what it
    // reads raise it as well: a chip's `destroing` flag, its kind.
    static void BoardChanged() {
        ++boardEpoch;
        ++shapeEpoch_;
        NoteRestEvent();
        Changed(-1);
    }
    // A change that the match analysis reads and no fall does: a chip's kind or its
    // `destroing` flag, a blocker's code in the block grid. The resting answers stand.
    static void MatchesChanged() {
        ++boardEpoch;
        NoteRestEvent();
    }
    // A chip outside every cell went: nothing a fall reads changed.
    static void ChipGone() { ++boardEpoch; }
    // Raised by every BoardChanged, every write of a holder's chip (SetOccupied) and ChipGone.
    static std::uint64_t BoardEpoch() { return boardEpoch; }
    // Whether cell `index` (SlotForChip's occupancy index) holds a chip now: to be called after
    // every change of a holder's chip. Which chip a cell holds does not matter to a resting
    // chip's neighbours, only whether it holds one, so a swap, and the trial swaps of the move
    // search, leave the resting answers standing.
    // `restEvent`: whether the holder's cell is one whose draws the settling counts (or not
    // known to be other): only then does its chip matter to the settling.
    // `of`: the cell whose holder it is, if any (only its settling answer goes stale).
    static void SetOccupied(int index, bool full, bool restEvent = true, SlotGravity* of = nullptr) {
        ++boardEpoch;
        if (restEvent) {
            if (of) NoteRestEventOf(of);
            else NoteRestEvent();
        }
        if (index < 0) {
            BoardChanged();
            return;
        }
        std::uint64_t& word = occupancy_[static_cast<std::size_t>(index) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(index) % 64);
        const std::uint64_t now = full ? word | bit : word & ~bit;
        if (now == word) return;
        word = now;
        Changed(index);
    }
    // A distinct occupancy index for a new holder, -1 when all are taken (its changes then
    // count as board changes); and back when the holder goes.
    static int TakeOccupancyIndex();
    static void ReleaseOccupancyIndex(int index);

    // A resting cell that draws still draws every frame while it sleeps, at its own place in
    // the cells' pass. Nothing but the cells' own behaviours runs in that stretch of the pass
    // (the cells are made one after the other, and RestingDraws right after the last), so the
    // draws of sleeping cells may be made later in one go, as long as that happens before
    // anything in the stretch draws or changes what they depend on: every behaviour of the
    // cells' pass calls this first with its creation serial. It makes this frame's draws of
    // the sleeping cells created before `serial` that have not yet had their turn.
    // The cells' pass has begun once one of them runs (RestingCheck may be asleep).
    static void SettleRestingDraws(std::uint64_t serial) {
        inCellsPass_ = true;
        if (pendingDraws_.empty()) return;
        if (settledFrame_ == host::Clock::frameCount()) {
            if (serial <= settledSerial_) return;
            // No pending cell had its turn since the last settling: there is nothing to draw.
            if (settleFromKnown_ &&
                (settleFrom_ >= pendingDraws_.size() || pendingDraws_[settleFrom_].serial >= serial)) {
                settledSerial_ = serial;
                return;
            }
        }
        SettleDraws(serial);
    }
    // Something that the settling of the draws reads may have changed: a cell's chip, a chip
    // going to sleep or waking, a cell going to sleep or waking, a change of the board.
    static void NoteRestEvent() {
        ++restEvents_;
        ++settleStamp_;
    }
    // The same for a change of what the settling reads of cell `g` alone: its chip.
    static void NoteRestEventOf(SlotGravity* g) {
        ++restEvents_;
        ForgetSettled(g);
    }
    // A cell joined the sleeping cells that draw or left them: the count of them all goes
    // stale, while what each of the others has on it stands.
    static void NotePendingChange() { ++restEvents_; }
    // Chip `c` went to sleep or woke. The settling counts only the chips of the sleeping cells
    // that draw, each held by its own cell.
    static void ChipRestChanged(const Chip* c);
    // Whether this cell sleeps with a draw every frame (in pendingDraws_).
    bool DrawsAsleep() const { return pending_; }

    // The cell's chip moved or changed: one asleep until its chip reaches it wakes.
    void ChipMayHaveArrived();
    // Asleep until the chip on its way here arrives.
    bool WaitsForItsChip() const { return transit_; }

    bool ReceiveMessage(std::string_view message) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The diagonal move to the lower-left (dx -1) or lower-right (dx +1) cell.
    void Slide(int dx);

    // Off the frame pass while the rest answer stands or the cell is empty; one that `draws`
    // at rest is in pendingDraws_ too.
    void Sleep(bool draws);
    // Whether this cell may sleep at all: its board's folder has both marks around it.
    bool MaySleep();
    // Off the frame pass while falls are held (GateOpen false): nothing the cell does then
    // shows, whatever happens on the board. RestingCheck wakes every such cell before the
    // cells' turn of the first frame that finds the gate open again; the gate cannot open
    // during the cells' turn while it is shut, since every cell behaviour then does nothing.
    void SleepUntilGateOpens();
    static void WakeGated();
    // A change of what the rest answers read: the fill of cell `index`, or (-1) anything. During
    // the cells' pass the sleeping cells whose answer read it wake at once; outside it
    // RestingCheck wakes them before the cells' next turn, unless the board is back as it was.
    static void Changed(int index) {
        if (!inCellsPass_) {
            WakeCheck();
            return;
        }
        if (!sleepers_.empty()) WakeSleepers(index);
        sleptEpoch_ = shapeEpoch_;
        sleptOccupancy_ = occupancy_;
    }
    // Wakes the sleeping cells whose answer read the fill of cell `index`; all of them for -1.
    static void WakeSleepers(int index);
    // Wakes the sleeping cells whose answer no longer stands.
    static void WakeStale();
    // Lists this sleeping cell as a reader of every cell its answer read (restMask_), or
    // takes it off those lists.
    void ListReads();
    void UnlistReads();
    static void Wake(const std::vector<SlotGravity*>& woken);

public:
    // The fall now being worked out reads whether `cell` holds a chip.
    static void NoteRead(const Slot* cell);

private:
    // What the fall now being worked out has read, by occupancy index; none outside one.
    static inline Occupancy* reads_ = nullptr;
    friend class RestingCheck;
    friend class RestingDraws;
    // Between a board's RestingCheck and its RestingDraws in the frame pass (or not known to
    // be outside).
    static inline bool inCellsPass_ = true;
    // The board's RestingCheck. It sleeps while it has nothing to look at: no cell waits for
    // the gate or for its chip, and the board is as every sleeping cell found it. A change of
    // the board outside the cells' pass, a cell starting to wait, wake it.
    static inline RestingCheck* check_ = nullptr;
    static void WakeCheck();
    // The board as every sleeping cell found it.
    static inline std::uint64_t sleptEpoch_ = 0;
    static void SettleDraws(std::uint64_t serial);
    // Starts this frame's settling afresh once per frame.
    static void NewFrameSettles();

    static inline std::vector<SlotGravity*> sleepers_;
    // This cell's place in sleepers_ while it is there.
    std::size_t sleeperAt_ = 0;
    static void LeaveSleepers(SlotGravity* g);
    static void RenumberSleepers();
    // The cells being woken, kept from one wake-up to the next.
    static inline std::vector<SlotGravity*> woken_;
    // A sleeping cell that draws at rest. The settling walks these every frame, so what it
    // reads first is kept here side by side rather than in the cells.
    struct PendingDraw {
        std::uint64_t serial = 0;  // the cell's creation serial
        SlotGravity* cell = nullptr;
        const host::SceneObject* object = nullptr;  // the cell's object
        int index = -1;  // the cell's list index (settledAt_), -1 for none
    };
    // The sleeping cells that draw at rest, by creation serial.
    static inline std::vector<PendingDraw> pendingDraws_;
    // The first entry of a cell created at `serial` or later.
    static std::vector<PendingDraw>::iterator PendingFrom(std::uint64_t serial);
    static void LeavePendingDraws(SlotGravity* g);
    // Cell g's kept answer no longer holds.
    static void ForgetSettled(const SlotGravity* g) {
        if (g->listIndex_ >= 0) settledAt_[static_cast<std::size_t>(g->listIndex_)] = 0;
    }
    // In frame `settledFrame_`, the pending draws of cells created up to `settledSerial_` are
    // made.
    static inline std::int64_t settledFrame_ = -1;
    static inline std::uint64_t settledSerial_ = 0;
    // While settleFromKnown_: the place in pendingDraws_ of the first cell created after
    // settledSerial_. Anything that changes the list or the settled mark but the settling
    // itself forgets it.
    static inline std::size_t settleFrom_ = 0;
    static inline bool settleFromKnown_ = false;
    bool asleep_ = false;
    // In pendingDraws_.
    bool pending_ = false;
    // By list index, for a pending cell: while it is settleStamp_, the settling found the
    // cell's chip asleep on it and not on its way out, and nothing it reads of the chip changed
    // since. Every rest event raises the stamp but those of one cell's chip, which forget that
    // cell's answer, and the cells' own going to sleep and waking, which change no chip. Kept
    // apart from the cells, as the settling reads them every frame. A cell without a list index
    // keeps no answer.
    static inline std::array<std::uint64_t, occupancyCells> settledAt_{};
    static inline std::uint64_t settleStamp_ = 1;
    // Asleep until its chip, on its way here, arrives.
    bool transit_ = false;
    // A cell asleep in transit, with what the look before the cells' turn reads of it.
    struct Waiting {
        SlotGravity* cell = nullptr;
        const host::SceneObject* object = nullptr;  // the cell's object
        const SlotForChip* holder = nullptr;  // holder_, the one on that object
    };
    static inline std::vector<Waiting> waitingForChips_;
    static inline std::vector<SlotGravity*> gated_;  // the cells asleep until the gate opens
    // Asleep until the gate opens (in gated_).
    bool waitsForGate_ = false;
    void SetTransit(bool on) {
        if (transit_ == on) return;
        transit_ = on;
        if (on) {
            waitingForChips_.push_back(Waiting{this, sceneObject(), holder_});
            UnlistReads();
            WakeCheck();
        } else {
            std::erase_if(waitingForChips_, [this](const Waiting& w) { return w.cell == this; });
        }
    }
    // Counted at every NoteRestEvent; the count of the last settling of all the pending draws
    // at once holds while it stands (and only if every chip counted slept).
    static inline std::uint64_t restEvents_ = 1;
    static inline std::uint64_t wholeEvents_ = 0;  // 0: no count holds
    static inline std::uint64_t wholeDraws_ = 0;
    // Whether the cells' folder has a RestingCheck before this cell and a RestingDraws after.
    enum class Marks : std::uint8_t { unknown, none, around };
    Marks marks_ = Marks::unknown;

    static inline std::uint64_t boardEpoch = 1;
    // Raised by BoardChanged alone: the rest answers stand while it and the fill stand.
    static inline std::uint64_t shapeEpoch_ = 1;
    // Bit i: the holder with occupancy index i holds a chip.
    static inline Occupancy occupancy_{};
    static inline std::vector<int> freeOccupancy_;
    static inline Occupancy sleptOccupancy_{};
    static inline int nextOccupancy_ = 0;
    // At `restEpoch_`, with the cells filled as in `restOccupancy_`, the reaction found this
    // cell's chip at rest with nowhere to go, having drawn a random number (`restDraws_`) to
    // pick the side of a slide. A settled board asks every frame; until the board's cells,
    // links or fill change the answer is the same, and so is the draw.
    std::uint64_t restEpoch_ = 0;
    Occupancy restOccupancy_{};
    // The cells whose fill the answer read.
    Occupancy restMask_{};
    // While asleep on its answer (not waiting for its chip): listed as a reader of every cell
    // of listedMask_, restMask_ as it was when it went to sleep.
    Occupancy listedMask_{};
    bool listed_ = false;
    // This cell's bit in the reader sets, taken when it is first listed; -1 for none (then it
    // is in unindexed_ while listed).
    int listIndex_ = -1;
    // By occupancy index, the listed sleeping cells that read that cell's fill, a bit for each
    // by its list index.
    static inline std::array<Occupancy, occupancyCells> readerBits_{};
    // By list index, the cell with that bit.
    static inline std::array<SlotGravity*, occupancyCells> listedByIndex_{};
    static inline std::vector<int> freeListIndices_;
    static inline int nextListIndex_ = 0;
    // Listed cells without a list index: each is asked whether it read the cell that changed.
    static inline std::vector<SlotGravity*> unindexed_;
    void TakeListIndex();
    void ReleaseListIndex();
    bool restDraws_ = false;
    // The holder the rest was found in: the one on this cell's object, which lives as long as
    // this behaviour.
    SlotForChip* holder_ = nullptr;

    static bool Same(const Occupancy& a, const Occupancy& b) {
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ |= a[i] ^ b[i];
        return differ == 0;
    }
    bool Resting() const {
        if (restEpoch_ != shapeEpoch_) return false;
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < occupancy_.size(); ++i) differ |= (restOccupancy_[i] ^ occupancy_[i]) & restMask_[i];
        return differ == 0;
    }
    void RecordRest(SlotForChip* holder, const Occupancy& read, bool draws) {
        holder_ = holder;
        restEpoch_ = shapeEpoch_;
        restOccupancy_ = occupancy_;
        restMask_ = read;
        restDraws_ = draws;
    }
};

// On the cells' folder, made right before the board's first cell, so that it stands in the
// frame pass right before the cells: wakes the sleeping cells if the board changed since they
// found their answers.
class RestingCheck : public host::Cloneable<RestingCheck> {
protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Wakes the sleeping cells whose chip came or whose answer no longer stands.
    void Look();
    // Wakes those whose answer no longer stands.
    static void LookAtSleepers();
};

// On the cells' folder, made right after the board's last cell, so that it stands in the frame
// pass right after the cells: makes the draws of the sleeping resting cells that are still due
// this frame (SlotGravity::SettleRestingDraws).
class RestingDraws : public host::Cloneable<RestingDraws> {
protected:
    void OnFrame() override;
};
