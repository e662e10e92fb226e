/*
 * Registers map buttons by number and turns a click into the current level. OnCreate fills in the
 * profile, the label and the click handler; a click passes through OnClick, which a running panel
 * animation blocks, to LoadLevel, which sets LevelProfile::main before the board, the session and
 * the popup use it. The number comes from the sibling order, so the buttons must stand in their
 * places when OnCreate registers them.
 */
#include "ui/level_button.h"

#include "board/field_assistant.h"
#include "core/level_profile.h"
#include "host/ui/button_widget.h"
#include "host/ui/scroll_pane.h"
#include "host/ui/text_widget.h"
#include "session/session_assistant.h"
#include "ui/c_panel.h"
#include "ui/level_button_locker.h"
#include "ui/ui_server.h"
#include "input/board_cursor.h"

void LevelButton::OnCreate() {
    locker = GetBehaviour<LevelButtonLocker>();
    const int number = GetNumber();
    if (!profile) profile = std::make_shared<LevelProfile>();
    profile->level = number;
    auto& entry = all[number];
    if (!entry) entry = this;
    if (auto* button = GetBehaviour<host::ButtonWidget>()) {
        // The handler holds a Ref and tests it, so a click that comes after this button is gone
        // does nothing.
        host::Ref<LevelButton> self = this;
        button->onClick = [self] { if (self) self->OnClick(); };
    }
    label = sceneObject()->FindBehaviourBelow<host::TextWidget>();
    sceneObject()->SetName(std::to_string(number));
    if (label) label->text = std::to_string(number);
}

LevelButton* LevelButton::Find(int i) {
    const auto it = all.find(i);
    return it != all.end() ? it->second.Get() : nullptr;
}

void LevelButton::PlayLevel(int i) {
    if (LevelButton* b = Find(i)) b->OnClick();
}

void LevelButton::OnClick() {
    if (CPanel::uiAnimation <= 0) LoadLevel();
}

void LevelButton::LoadLevel() {
    // A fresh copy for each play: whatever a session writes into its profile stays with it.
    LevelProfile::main = std::make_shared<LevelProfile>(*profile);
    if (LevelProfile::main->target == FieldTarget::Color && FieldAssistant::main && SessionAssistant::main) {
        FieldAssistant::main->CreateField();
        BoardCursor::BoardChanged();
        SessionAssistant::main->StartSession(LevelProfile::main->target, LevelProfile::main->limitation);
    }
    if (UIServer::main) UIServer::main->ShowPage("LevelSelectPopup");
}

bool LevelButton::IsLocked() const { return locker && locker->IsLocked(); }

int LevelButton::GetNumber() const { return sceneObject()->OrderAmongSiblings() + 1; }

void LevelButton::ShowItIfItCurrentLevel() {
    // The furthest unlocked level is open while the next one is locked. The last registered level
    // has no next, so it does not scroll.
    if (IsLocked()) return;
    LevelButton* next = Find(GetNumber() + 1);
    if (!next || !next->IsLocked()) return;
    host::ScrollPane* pane = nullptr;
    for (host::SceneObject* go = sceneObject()->parent(); go && !pane; go = go->parent())
        pane = go->GetBehaviour<host::ScrollPane>();
    auto* own = GetBehaviour<host::ButtonWidget>();
    if (!pane || !own) return;
    // The button comes to the middle of the view. Map buttons hang from the top of the
    // scrolled content, so their place in it is their offsets, in reference pixels.
    const host::WidgetPlacement& at = own->placement();
    // With offsets 400 and 500 the middle is 450; in a view 800 high the pane is scrolled to 450 -
    // 400 = 50.
    const float middle = (at.offsetMin.y + at.offsetMax.y) / 2;
    pane->ScrollTo(middle - pane->viewportHeight() / 2);
}
