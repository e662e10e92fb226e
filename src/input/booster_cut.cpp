#include "input/booster_cut.h"

#include "input/board_cursor.h"

#include <algorithm>

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/slot_for_chip.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "chips/chip_animation.h"
#include "core/utils.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/random.h"
#include "input/control_assistant.h"
#include "session/session_assistant.h"
#include "ui/ui_server.h"

namespace {

// The chip taken by a cut, from the moment it leaves its cell until it is gone. It holds the
// session's `animate` while it flies; if the cut is broken off (the booster's object is hidden
// mid-flight, the board goes), the cut is finished at once, so the board is never left waiting.
class CutChip {
public:
    explicit CutChip(Chip* chip) : chip_(chip) {
        if (SessionAssistant* s = SessionAssistant::main) {
            s->animate += 1;
            epoch_ = s->counterEpoch;
        }
    }
    CutChip(const CutChip&) = delete;
    CutChip& operator=(const CutChip&) = delete;
    ~CutChip() { Finish(); }

    Chip* chip() const { return chip_.Get(); }

    // Gives `animate` back, counts the chip's colour and removes it from the board.
    void Finish() {
        if (done_) return;
        done_ = true;
        SessionAssistant* s = SessionAssistant::main;
        // A reset since the cut began has wiped the share already.
        if (s && epoch_ == s->counterEpoch) s->animate = std::max(0, s->animate - 1);
        Chip* c = chip_.Get();
        if (!c) return;
        if (s && c->id >= 0 && c->id < static_cast<int>(s->countOfEachTargetCount.size()))
            s->countOfEachTargetCount[static_cast<std::size_t>(c->id)] -= 1;
        c->ParentRemove();
        host::SceneObject::Destroy(c->sceneObject());
    }

private:
    host::Ref<Chip> chip_;
    int epoch_ = -1;
    bool done_ = false;
};

// Whether a tap on the board came in this frame: the pointer went down, or the first touch
// ended, somewhere no panel covers (a press on the booster's own buttons is theirs).
bool Tapped() {
    if (host::Input::GetMouseButtonDown(0)) return !host::Input::IsOverInterface(host::Input::pointerPosition());
    if (host::Input::touchCount() < 1) return false;
    const host::Touch touch = host::Input::GetTouch(0);
    return touch.phase == host::TouchPhase::Ended && !host::Input::IsOverInterface(touch.position);
}

// A chip the booster may take: on the board and not already leaving it. A sugar drop is kept.
bool Cuttable(const Chip* chip) {
    return chip && chip->parentSlot && !chip->destroing && chip->chipType != "SugarChip";
}

}  // namespace

void BoosterCut::TurnController(bool b) {
    if (ControlAssistant::main) ControlAssistant::main->SetEnabled(b);
}

void BoosterCut::OnEnabled() {
    TurnController(false);
    StartTask(Cut());
}

void BoosterCut::OnDisabled() { TurnController(true); }

host::Task BoosterCut::Cut() {
    // Only a board that has been quiet for a moment takes the cut; earlier taps are forgotten.
    co_await Utils::WaitFor([] { return SessionAssistant::main && SessionAssistant::main->CanIWait(); }, 0.1f);

    host::Ref<Chip> targetChip;
    while (true) {
        if (Tapped() && ControlAssistant::main) {
            Chip* tapped = ControlAssistant::main->GetChipFromTouch();
            if (Cuttable(tapped)) targetChip = tapped;
        }
        if (Chip* chosen = BoardCursor::main ? BoardCursor::main->TakeCutChoice() : nullptr; Cuttable(chosen))
            targetChip = chosen;
        if (targetChip) break;
        co_await host::NextFrame{};
    }

    Chip* chip = targetChip.Get();
    SessionAssistant* session = SessionAssistant::main;
    if (!session) co_return;
    // The cell takes the hit the chip would have given it.
    if (Slot* slot = chip->parentSlot->slot.Get()) {
        if (FieldAssistant* fa = FieldAssistant::main) {
            fa->BlockCrush(slot->x, slot->y, true);
            fa->JellyCrush(slot->x, slot->y);
        }
    }
    session->EventCounter();
    CutChip cut(chip);
    // It no longer moves with the board nor matches while it flies.
    chip->destroing = true;
    SlotGravity::BoardChanged();

    float t = 1;
    float velocity = 0;
    const host::Vector3 impuls{host::Random::Range(-3.0f, 3.0f), host::Random::Range(1.0f, 5.0f), 0};
    ChipAnimation::BringToForeground(chip->sceneObject(), true);
    while (t > 0) {
        Chip* flying = cut.chip();
        if (!flying) break;  // the board went
        const float dt = host::Clock::frameTime();
        t -= dt;
        velocity = std::min(velocity + 20 * dt, 40.0f);
        host::SceneObject* go = flying->sceneObject();
        go->SetPosition(go->position() + impuls * dt - host::Vector3{0, 1, 0} * (dt * velocity));
        co_await host::NextFrame{};
    }
    cut.Finish();
    if (UIServer::main) UIServer::main->ShowPage("Field");
}
